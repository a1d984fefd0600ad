#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/AssetField.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/motion/LargeNumbersFormater.h"

#include <memory>
#include <string>

// Fills "{0}" in a designer's format.
inline std::string FormatFirst(const std::string& format, const std::string& value)
{
    // Only the first "{0}" is filled: "Buy: {0}" with "150" gives "Buy: 150". A format without it
    // comes back unchanged.
    std::string text = format;
    if (size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

// A buy button bound to one upgradable property: clickable exactly while the level can be
// bought (re-checked on every change of the coins), showing the price and the level.
template <class T>
class UpgradeButton : public Engine::Component
{
public:
    void Start() override
    {
        if (upgradeData)
            Init(upgradeData);
        if (Engine::Button* button = upgradeButton.Get())
        {
            clickSubscription = Engine::Subscription(button->OnClick, [this] { OnButtonClick(); });
            blockedSubscription = Engine::Subscription(button->OnBlockedClick, [this] { OnBlockedClick(); });
        }
    }

    void OnDestroy() override
    {
        DeInit();
        clickSubscription.Release();
        blockedSubscription.Release();
    }

    // Takes the pointer by value, so Start can pass in the very member that is assigned here.
    void Init(std::shared_ptr<const T> data)
    {
        // The old coin subscription goes first, because without save data no new one replaces it.
        DeInit();
        upgradeData = std::move(data);
        if (SaveLoadData* save = SLS::Data())
            coinsSubscription = Engine::Subscription(save->Game.Coins.OnValueChanged, [this](int coins) { CheckPrice(coins); });
        CheckPrice();
    }

    void DeInit() { coinsSubscription.Release(); }

    void OnButtonClick()
    {
        if (!upgradeData)
            return;
        if (Engine::Button* button = upgradeButton.Get())
        {
            Engine::Tweens::Kill(&button->GetGameObject(), true);
            Engine::Tweens::PunchScale(button->GetTransform(), glm::vec3(bouncePower), bounceDuration, 10, 1.0f);
        }
        if (Engine::ParticleSystem* particles = onButtonParticle.Get())
            particles->Play();
        upgradeData->LevelUp();
        // LevelUp takes the coins before it raises the level, so a refresh set off by the coin
        // change still sees the old level. This call shows the new one.
        CheckPrice();
    }

    void CheckPrice()
    {
        SaveLoadData* save = SLS::Data();
        // Without save data the count passed is 0, and CanBuy then turns the button off.
        CheckPrice(save != nullptr ? save->Game.Coins.Value() : 0);
    }

    void CheckPrice(int)
    {
        if (!upgradeData)
            return;
        if (Engine::Button* button = upgradeButton.Get())
        {
            button->Interactable = upgradeData->CanBuy();  // reads the stored coins itself
            ShowState(*button);
        }
        SetLevel();
        SetPrice();
    }

    // A tap while the coins fall short: the button shakes its head and flashes; at the top
    // level it only shakes.
    void OnBlockedClick()
    {
        Engine::Button* button = upgradeButton.Get();
        if (button == nullptr || !upgradeData)
            return;
        Engine::Tweens::Kill(&button->GetGameObject(), true);
        Engine::Tweens::PunchScale(button->GetTransform(), glm::vec3(-bouncePower), blockedDuration, 6, 1.0f);
        Engine::Image* image = button->GetGameObject().GetComponent<Engine::Image>();
        if (image == nullptr || IsAtMax())
            return;
        Engine::Tweens::Kill(image, true);
        image->SetColor(blockedFlashColor);
        Engine::Ref<Engine::Image> target(image);
        Engine::Tweens::To([target] { return target ? target->Color() : Engine::Color(); },
                           [target](Engine::Color c)
                           {
                               if (auto* live = target.Get())
                                   live->SetColor(c);
                           },
                           disabledColor, blockedDuration)
            ->SetTarget(image)
            .SetEase(Engine::Ease::InCubic);  // stays red a moment, then fades back
    }

    // True at a property's top level (shown apart from a button the coins merely fall short of).
    virtual bool IsAtMax() const { return false; }

    virtual void SetPrice()
    {
        // Large prices are shortened as the coin counter does: 12.5K.
        if (Engine::Text* text = priceText.Get())
            text->SetText(FormatFirst(priceFormat, Veltrix::LargeNumbersFormater::FormatNumber(upgradeData->GetPrice(), "0", "0.0")));
    }
    virtual void SetLevel() = 0;

    const std::shared_ptr<const T>& Property() const { return upgradeData; }

    template <class B>
    static void ReflectButton(Engine::TypeBuilder<B>& type)
    {
        type.Field("upgradeData", &UpgradeButton::upgradeData)
            .Field("upgradeButton", &UpgradeButton::upgradeButton)
            .Field("priceText", &UpgradeButton::priceText)
            .Field("priceFormat", &UpgradeButton::priceFormat)
            .Field("onButtonParticle", &UpgradeButton::onButtonParticle)
            .Field("bounceDuration", &UpgradeButton::bounceDuration)
            .Field("bouncePower", &UpgradeButton::bouncePower)
            .Field("disabledColor", &UpgradeButton::disabledColor)
            .Field("maxLevelColor", &UpgradeButton::maxLevelColor)
            .Field("blockedFlashColor", &UpgradeButton::blockedFlashColor)
            .Field("blockedDuration", &UpgradeButton::blockedDuration);
    }

protected:
    std::shared_ptr<const T> upgradeData;
    Engine::Ref<Engine::Button> upgradeButton;
    Engine::Ref<Engine::Text> priceText;
    std::string priceFormat = "Buy: {0}";
    Engine::Ref<Engine::ParticleSystem> onButtonParticle;
    float bounceDuration = 0.25f;
    float bouncePower = 0.1f;
    Engine::Color disabledColor{0.52f, 0.55f, 0.6f, 1.0f};
    Engine::Color maxLevelColor{0.85f, 0.66f, 0.18f, 1.0f};
    Engine::Color blockedFlashColor{0.9f, 0.25f, 0.2f, 1.0f};
    float blockedDuration = 0.6f;

private:
    // Greys the button while the coins fall short, marks the top level apart, and restores the
    // scene's own colour once it can be bought.
    void ShowState(Engine::Button& button)
    {
        Engine::Image* image = button.GetGameObject().GetComponent<Engine::Image>();
        if (image == nullptr)
            return;
        if (!readyColorKnown)
        {
            readyColor = image->Color();
            readyColorKnown = true;
        }
        Engine::Tweens::Kill(image, true);
        image->SetColor(button.Interactable ? readyColor : IsAtMax() ? maxLevelColor : disabledColor);
    }

    Engine::Color readyColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool readyColorKnown = false;
    Engine::Subscription blockedSubscription;
    Engine::Subscription coinsSubscription;
    Engine::Subscription clickSubscription;
};
