#pragma once

#include <cstdint>
#include <functional>

namespace Engine
{
    enum class HapticPreset : int32_t
    {
        Selection,
        Success,
        Warning,
        Failure,
        LightImpact,
        MediumImpact,
        HeavyImpact,
        SoftImpact,
        RigidImpact,
        DefaultVibration,
    };

    const char* HapticPresetName(HapticPreset preset);

    // Device haptics behind one global switch. A backend (a game controller's rumble) may be set;
    // without one the first play of each preset is noted in the debug log and every play counted.
    class Haptics
    {
    public:
        struct Backend
        {
            std::function<bool(HapticPreset)> Play;  // false when the device could not play it
            std::function<void()> Stop;
        };

        bool Enabled() const { return enabled; }
        void SetEnabled(bool value) { enabled = value; }
        void Play(HapticPreset preset);
        void Stop();
        bool IsPlaying() const { return playing; }
        void SetBackend(Backend value) { backend = std::move(value); }
        int PlayedCount() const { return played; }

    private:
        Backend backend;
        bool enabled = true;
        bool playing = false;
        int played = 0;
        unsigned noted = 0;  // presets already noted in the log, one bit each
    };
}
