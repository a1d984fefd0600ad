/*
 * Passes haptic presets to an optional backend, remembers whether it accepted the last one, and
 * falls back to a debug log line with the preset's name.
 */
#include "engine/core/Haptics.h"

#include "engine/core/Log.h"

#include <string>

namespace Engine
{
    const char* HapticPresetName(HapticPreset preset)
    {
        switch (preset)
        {
        case HapticPreset::Selection:
            return "selection";
        case HapticPreset::Success:
            return "success";
        case HapticPreset::Warning:
            return "warning";
        case HapticPreset::Failure:
            return "failure";
        case HapticPreset::LightImpact:
            return "light impact";
        case HapticPreset::MediumImpact:
            return "medium impact";
        case HapticPreset::HeavyImpact:
            return "heavy impact";
        case HapticPreset::SoftImpact:
            return "soft impact";
        case HapticPreset::RigidImpact:
            return "rigid impact";
        case HapticPreset::DefaultVibration:
            return "default vibration";
        }
        // Reached only by a value outside the enumerators, such as one cast from an integer.
        return "unknown";
    }

    void Haptics::Play(HapticPreset preset)
    {
        if (!enabled)
            return;
        ++played;
        // An unset backend function and a false return both leave playing false, yet the request
        // is already counted.
        playing = backend.Play && backend.Play(preset);
        if (!playing)
            Log::Debug(std::string("Haptics: ") + HapticPresetName(preset));
    }

    void Haptics::Stop()
    {
        // Runs even while haptics are disabled, so something started before the switch went off
        // can still be stopped.
        if (backend.Stop)
            backend.Stop();
        playing = false;
    }
}
