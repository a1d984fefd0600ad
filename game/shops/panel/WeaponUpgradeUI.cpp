#include "game/shops/panel/WeaponUpgradeUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/LevelUI.h"

namespace
{
    Engine::RectTransform* RectOf(Engine::GameObject* object)
    {
        return object != nullptr ? object->GetComponent<Engine::RectTransform>() : nullptr;
    }

    void Slide(Engine::GameObject& content, glm::vec2 to, float duration, const Engine::AnimationCurve& curve, std::function<void()> done)
    {
        Engine::Tweens::Kill(&content);
        Engine::RectTransform* rect = RectOf(&content);
        if (rect == nullptr)
        {
            if (done)
                done();
            return;
        }
        Engine::Ref<Engine::RectTransform> moved(rect);
        auto slide = Engine::Tweens::To([moved] { return moved.Get() != nullptr ? moved.Get()->AnchoredPosition : glm::vec2(0.0f); },
                                        [moved](glm::vec2 at)
                                        {
                                            if (Engine::RectTransform* live = moved.Get())
                                                live->AnchoredPosition = at;
                                        },
                                        to, duration);
        slide->SetTarget(&content);
        slide->SetEase(curve);
        if (done)
            slide->OnComplete(std::move(done));
    }
}

WeaponUpgradeUI* WeaponUpgradeUI::OfHud()
{
    LevelUI* hud = LevelUI::InstanceOrNull();
    return hud != nullptr ? dynamic_cast<WeaponUpgradeUI*>(hud->WeaponUpgradeUI()) : nullptr;
}

void WeaponUpgradeUI::Init()
{
    PopUpUI::Init();
    if (Engine::Button* button = harpoonButton.Get())
        harpoonSubscription = Engine::Subscription(button->OnClick, [this] { OnWeaponChosen.Invoke(Weapon::Harpoon); });
    if (Engine::Button* button = netButton.Get())
        netSubscription = Engine::Subscription(button->OnClick, [this] { OnWeaponChosen.Invoke(Weapon::Net); });
    if (Engine::RectTransform* rect = RectOf(content.Get()))
        rect->AnchoredPosition = initialPos;
}

void WeaponUpgradeUI::Show()
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    if (Engine::Button* dim = background.Get())
        dim->GetGameObject().SetActive(true);
    Engine::GameObject* root = content.Get();
    if (root != nullptr)
    {
        root->SetActive(true);
        Slide(*root, glm::vec2(0.0f), showDuration, showCurve, {});
    }
    OnShow.Invoke();
}

void WeaponUpgradeUI::Hide()
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(true);
    Engine::Ref<WeaponUpgradeUI> self(this);
    auto finish = [self]
    {
        WeaponUpgradeUI* live = self.Get();
        if (live == nullptr)
            return;
        if (Engine::Button* dim = live->background.Get())
            dim->GetGameObject().SetActive(false);
        if (Engine::GameObject* root = live->content.Get())
            root->SetActive(false);
        live->OnHide.Invoke();
    };
    if (Engine::GameObject* root = content.Get())
        Slide(*root, initialPos, hideDuration, hideCurve, finish);
    else
        finish();
}
