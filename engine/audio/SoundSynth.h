#pragma once

#include "engine/audio/Sound.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    // The game's few sounds, made by code so there are no audio files to ship.
    // Same output on every run and machine (noise comes from a fixed-seed generator).
    class SoundSynth
    {
    public:
        static Sound Pop();
        static Sound Coin();
        static Sound Shot();
        static Sound Splash();
        // A machine hum whose end joins its start: play it looped.
        static Sound Hum();

        // By name ("pop", "coin", "shot", "splash", "hum"); none for an unknown name.
        static std::optional<Sound> Make(std::string_view name);
        static const std::vector<std::string>& Names();
    };
}
