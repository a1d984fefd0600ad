#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseUIBehaviour.h"

#include <string>
#include <vector>

namespace Morvane::UI
{
    // The settings widget: a button that opens and closes the settings, with a sound toggle and a
    // vibration toggle. Sound is the global audio volume, vibration the haptics switch; both come
    // from the stored settings at start and are written back at once when toggled. An open panel
    // closes when the level ends or one of the scene's full-screen panels shows, so it never
    // lingers behind them.
    class BaseSettingsUI : public Engine::Component
    {
    public:
        void Start() override;

        bool IsOpened() const { return isOpened; }

        virtual void TogglePanel() = 0;
        // Keeps the scene's toggles in line with the show flags.
        virtual void OnValidate() {}
        virtual void Init();
        virtual void OnSettingsButonClicked();
        virtual void OnSoundButtonClicked();
        virtual void OnVibrationButtonClicked();
        virtual void SetVibration(bool enable);
        virtual void SetSound(bool enable);
        void CloseIfOpened();

        Engine::Button* SettingsButton() const { return settingsButton.Get(); }
        Engine::Button* SoundButton() const { return soundButton.Get(); }
        Engine::Button* VibrationButton() const { return vibrationButton.Get(); }
        Engine::Image* SoundIcon() const { return sound.Get(); }
        Engine::Image* VibrationIcon() const { return vibration.Get(); }

        template <class T>
        static void ReflectSettings(Engine::TypeBuilder<T>& type)
        {
            type.Field("showSoundButton", &BaseSettingsUI::showSoundButton)
                .Field("showVibrationButton", &BaseSettingsUI::showVibrationButton)
                .Field("settingsButton", &BaseSettingsUI::settingsButton)
                .Field("soundButton", &BaseSettingsUI::soundButton)
                .Field("vibrationButton", &BaseSettingsUI::vibrationButton)
                .Field("sound", &BaseSettingsUI::sound)
                .Field("vibration", &BaseSettingsUI::vibration)
                .Field("background", &BaseSettingsUI::background)
                .Field("soundOn", &BaseSettingsUI::soundOn)
                .Field("soundOff", &BaseSettingsUI::soundOff)
                .Field("vibrationOn", &BaseSettingsUI::vibrationOn)
                .Field("vibrationOff", &BaseSettingsUI::vibrationOff)
                .Field("closeWhenShown", &BaseSettingsUI::closeWhenShown);
        }

    protected:
        void SetOpened(bool value) { isOpened = value; }
        static void SetAlpha(Engine::Graphic* graphic, float alpha);
        Engine::Image* ButtonImage(Engine::Button* button) const;

        bool showSoundButton = true;
        bool showVibrationButton = true;
        Engine::Ref<Engine::Button> settingsButton;
        Engine::Ref<Engine::Button> soundButton;
        Engine::Ref<Engine::Button> vibrationButton;
        Engine::Ref<Engine::Image> sound;
        Engine::Ref<Engine::Image> vibration;
        Engine::Ref<Engine::Image> background;
        std::string soundOn;
        std::string soundOff;
        std::string vibrationOn;
        std::string vibrationOff;
        std::vector<Engine::Ref<BaseUIBehaviour>> closeWhenShown;

    private:
        bool isOpened = false;
        Engine::Subscription settingsClick;
        Engine::Subscription soundClick;
        Engine::Subscription vibrationClick;
        Engine::Subscription levelEndSubscription;
        std::vector<Engine::Subscription> panelShownSubscriptions;
    };
}
