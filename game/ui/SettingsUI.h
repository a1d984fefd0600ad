#pragma once

#include "engine/core/Routine.h"
#include "game/ui/BaseSettingsUI.h"

namespace Morvane::UI
{
    // The settings whose toggles fade in and out in place, beside the settings button.
    class SettingsUI : public BaseSettingsUI
    {
    public:
        static constexpr float FadeTime = 0.2f;

        void TogglePanel() override;

        static void Reflect(Engine::TypeBuilder<SettingsUI>& type) { ReflectSettings(type); }

    private:
        Engine::Routine OpenClose(bool open);
        void SetAlphas(float alpha);
    };
}
