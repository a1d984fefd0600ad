#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/BaseSettingsUI.h"

#include <memory>

namespace Morvane::UI
{
    // The settings as a separate panel that scales in over a darkened background, with a close
    // button and a privacy-policy button.
    class SettingsPanelUI : public BaseSettingsUI
    {
    public:
        void Init() override;
        void OnValidate() override;
        void TogglePanel() override;
        void OnCloseSettingsButtonClicked();
        void OnPrivacyPolicyButtonClicked();

        Engine::CanvasGroup* SettingsHolder() const { return settingsHolder.Get(); }
        Engine::Button* CloseButton() const { return closeSettingsButton.Get(); }
        Engine::Image* Background() const { return background.Get(); }
        float MaxBackgroundFadeAlpha() const { return maxBackgroundFadeAlpha; }

        static void Reflect(Engine::TypeBuilder<SettingsPanelUI>& type)
        {
            ReflectSettings(type);
            type.Field("showPrivacyPolicyButton", &SettingsPanelUI::showPrivacyPolicyButton)
                .Field("settingsHolder", &SettingsPanelUI::settingsHolder)
                .Field("closeSettingsButton", &SettingsPanelUI::closeSettingsButton)
                .Field("privacyPolicyButton", &SettingsPanelUI::privacyPolicyButton)
                .Field("fadeEase", &SettingsPanelUI::fadeEase)
                .Field("fadeDuration", &SettingsPanelUI::fadeDuration)
                .Field("maxBackgroundFadeAlpha", &SettingsPanelUI::maxBackgroundFadeAlpha);
        }

    protected:
        bool showPrivacyPolicyButton = false;
        Engine::Ref<Engine::CanvasGroup> settingsHolder;
        Engine::Ref<Engine::Button> closeSettingsButton;
        Engine::Ref<Engine::Button> privacyPolicyButton;
        Engine::Ease fadeEase = Engine::Ease::InOutCubic;
        float fadeDuration = 0.5f;
        float maxBackgroundFadeAlpha = 0.75f;

    private:
        void Open();
        void Close();
        void KillTweens();

        std::shared_ptr<Engine::Tweener> holderTween;
        std::shared_ptr<Engine::Tweener> backgroundTween;
        Engine::Subscription closeClick;
        Engine::Subscription privacyClick;
    };
}
