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
        playing = backend.Play && backend.Play(preset);
        // Without a device each preset is noted once; later plays are only counted, so a busy
        // frame writes no log text.
        const auto bit = 1u << static_cast<unsigned>(preset);
        if (!playing && (noted & bit) == 0)
        {
            noted |= bit;
            Log::Debug(std::string("Haptics: ") + HapticPresetName(preset) + " (without a device; later plays are counted, not logged)");
        }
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
