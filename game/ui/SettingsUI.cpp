#include "game/ui/SettingsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Morvane::UI
{
    void SettingsUI::TogglePanel()
    {
        SetOpened(!IsOpened());
        // A fade still running turns round from where it is.
        StopAllRoutines();
        StartRoutine(OpenClose(IsOpened()));
    }

    void SettingsUI::SetAlphas(float alpha)
    {
        SetAlpha(background.Get(), alpha);
        SetAlpha(sound.Get(), alpha);
        SetAlpha(vibration.Get(), alpha);
        SetAlpha(ButtonImage(soundButton.Get()), alpha);
        SetAlpha(ButtonImage(vibrationButton.Get()), alpha);
    }

    Engine::Routine SettingsUI::OpenClose(bool open)
    {
        if (open)
        {
            if (showSoundButton && soundButton.Get() != nullptr)
                soundButton->GetGameObject().SetActive(true);
            if (showVibrationButton && vibrationButton.Get() != nullptr)
                vibrationButton->GetGameObject().SetActive(true);
        }
        float t = 0.0f;
        while (t < FadeTime)
        {
            t += GetWorld().GetTime().DeltaTime();
            float a = open ? t / FadeTime : 1.0f - t / FadeTime;
            SetAlphas(std::clamp(a, 0.0f, 1.0f));
            co_await Engine::WaitFrame{};
        }
        SetAlphas(open ? 1.0f : 0.0f);
        if (!open)
        {
            if (showSoundButton && soundButton.Get() != nullptr)
                soundButton->GetGameObject().SetActive(false);
            if (showVibrationButton && vibrationButton.Get() != nullptr)
                vibrationButton->GetGameObject().SetActive(false);
        }
    }
}
