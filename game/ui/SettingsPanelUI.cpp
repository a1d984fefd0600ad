#include "game/ui/SettingsPanelUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void SettingsPanelUI::OnValidate()
    {
        auto show = [](auto* control, bool on)
        {
            if (control != nullptr && control->GetGameObject().ActiveSelf() != on)
                control->GetGameObject().SetActive(on);
        };
        show(soundButton.Get(), showSoundButton);
        show(vibrationButton.Get(), showVibrationButton);
        show(privacyPolicyButton.Get(), showPrivacyPolicyButton);
    }

    void SettingsPanelUI::Init()
    {
        BaseSettingsUI::Init();
        Engine::Ref<SettingsPanelUI> self(this);
        if (Engine::Button* close = closeSettingsButton.Get())
            closeClick = Engine::Subscription(close->OnClick,
                                              [self]
                                              {
                                                  if (SettingsPanelUI* live = self.Get())
                                                      live->OnCloseSettingsButtonClicked();
                                              });
        if (Engine::Button* privacy = privacyPolicyButton.Get())
            privacyClick = Engine::Subscription(privacy->OnClick,
                                                [self]
                                                {
                                                    if (SettingsPanelUI* live = self.Get())
                                                        live->OnPrivacyPolicyButtonClicked();
                                                });
    }

    void SettingsPanelUI::OnCloseSettingsButtonClicked()
    {
        TogglePanel();
        Taptic::Selection();
    }

    // There is no policy page to open yet: the button only ticks.
    void SettingsPanelUI::OnPrivacyPolicyButtonClicked() { Taptic::Selection(); }

    void SettingsPanelUI::TogglePanel()
    {
        SetOpened(!IsOpened());
        // A close still fading out would hide the panel just opened again when it ends.
        KillTweens();
        if (IsOpened())
            Open();
        else
            Close();
    }

    void SettingsPanelUI::KillTweens()
    {
        if (holderTween)
            holderTween->Kill();
        if (backgroundTween)
            backgroundTween->Kill();
        holderTween.reset();
        backgroundTween.reset();
    }

    void SettingsPanelUI::Open()
    {
        if (Engine::CanvasGroup* holder = settingsHolder.Get())
        {
            holder->GetGameObject().SetActive(true);
            holder->Alpha = 1.0f;
            holder->GetTransform().SetLocalScale(glm::vec3(0.5f));
            holderTween = Engine::Tweens::Scale(holder->GetTransform(), 1.0f, fadeDuration);
            holderTween->SetEase(fadeEase);
        }
        if (Engine::Image* backdrop = background.Get())
        {
            backdrop->GetGameObject().SetActive(true);
            SetAlpha(backdrop, 0.0f);
            backgroundTween = Engine::UiTweens::Fade(backdrop, maxBackgroundFadeAlpha, fadeDuration);
            backgroundTween->SetEase(fadeEase);
        }
    }

    void SettingsPanelUI::Close()
    {
        if (Engine::CanvasGroup* holder = settingsHolder.Get())
        {
            holder->Alpha = 1.0f;
            holderTween = Engine::UiTweens::Fade(holder, 0.0f, fadeDuration);
            holderTween->SetEase(fadeEase);
        }
        Engine::Ref<SettingsPanelUI> self(this);
        auto hideBoth = [self]
        {
            SettingsPanelUI* live = self.Get();
            if (live == nullptr)
                return;
            if (Engine::CanvasGroup* holder = live->settingsHolder.Get())
                holder->GetGameObject().SetActive(false);
            if (Engine::Image* backdrop = live->background.Get())
                backdrop->GetGameObject().SetActive(false);
        };
        if (Engine::Image* backdrop = background.Get())
        {
            SetAlpha(backdrop, maxBackgroundFadeAlpha);
            backgroundTween = Engine::UiTweens::Fade(backdrop, 0.0f, fadeDuration);
            backgroundTween->SetEase(fadeEase);
            backgroundTween->OnComplete(hideBoth);
        }
        else
        {
            hideBoth();
        }
    }
}
