#include "game/ui/BaseSettingsUI.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void BaseSettingsUI::Start() { Init(); }

    void BaseSettingsUI::Init()
    {
        OnValidate();
        Engine::Ref<BaseSettingsUI> self(this);
        auto bind = [&self](Engine::Button* button, Engine::Subscription& subscription, void (BaseSettingsUI::*handler)())
        {
            if (button == nullptr)
                return;
            subscription = Engine::Subscription(button->OnClick,
                                                [self, handler]
                                                {
                                                    if (BaseSettingsUI* live = self.Get())
                                                        (live->*handler)();
                                                });
        };
        bind(settingsButton.Get(), settingsClick, &BaseSettingsUI::OnSettingsButonClicked);
        bind(soundButton.Get(), soundClick, &BaseSettingsUI::OnSoundButtonClicked);
        bind(vibrationButton.Get(), vibrationClick, &BaseSettingsUI::OnVibrationButtonClicked);
        auto close = [self]
        {
            if (BaseSettingsUI* live = self.Get())
                live->CloseIfOpened();
        };
        if (GameC* game = GameC::InstanceOrNull())
            levelEndSubscription = Engine::Subscription(game->OnLevelEnd, [close](bool) { close(); });
        panelShownSubscriptions.clear();
        for (const auto& panel : closeWhenShown)
            if (BaseUIBehaviour* shown = panel.Get())
                panelShownSubscriptions.emplace_back(shown->OnShow, close);
        SaveLoadData* data = SLS::Data();
        SetSound(data == nullptr || data->Settings.SoundEnabled.Value());
        SetVibration(data == nullptr || data->Settings.VibrationEnabled.Value());
    }

    void BaseSettingsUI::CloseIfOpened()
    {
        if (IsOpened())
            TogglePanel();
    }

    void BaseSettingsUI::OnSettingsButonClicked()
    {
        TogglePanel();
        Taptic::Selection();
    }

    void BaseSettingsUI::OnSoundButtonClicked()
    {
        SaveLoadData* data = SLS::Data();
        SetSound(data != nullptr && !data->Settings.SoundEnabled.Value());
        Taptic::Selection();
    }

    void BaseSettingsUI::OnVibrationButtonClicked()
    {
        SaveLoadData* data = SLS::Data();
        // Switched off here, the tick below is already silent.
        SetVibration(data != nullptr && !data->Settings.VibrationEnabled.Value());
        Taptic::Selection();
    }

    void BaseSettingsUI::SetSound(bool enable)
    {
        if (SaveLoadData* data = SLS::Data(); data != nullptr && data->Settings.SoundEnabled.Value() != enable)
        {
            data->Settings.SoundEnabled.SetValue(enable);
            SLS::Save();  // a setting is written at once, not after the quiet period
        }
        if (Engine::Image* icon = sound.Get())
            icon->Sprite = enable ? soundOn : soundOff;
        if (auto* mixer = GetWorld().GetService<Engine::AudioMixer>())
            mixer->SetVolume(enable ? 1.0f : 0.0f);
    }

    void BaseSettingsUI::SetVibration(bool enable)
    {
        if (SaveLoadData* data = SLS::Data(); data != nullptr && data->Settings.VibrationEnabled.Value() != enable)
        {
            data->Settings.VibrationEnabled.SetValue(enable);
            SLS::Save();
        }
        if (Engine::Image* icon = vibration.Get())
            icon->Sprite = enable ? vibrationOn : vibrationOff;
        Taptic::SetTapticOn(enable);
    }

    void BaseSettingsUI::SetAlpha(Engine::Graphic* graphic, float alpha)
    {
        if (graphic == nullptr)
            return;
        Engine::Color colour = graphic->Color();
        colour.a = alpha;
        graphic->SetColor(colour);
    }

    Engine::Image* BaseSettingsUI::ButtonImage(Engine::Button* button) const
    {
        return button != nullptr ? button->GetGameObject().GetComponent<Engine::Image>() : nullptr;
    }
}
