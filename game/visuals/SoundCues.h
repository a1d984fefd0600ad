#pragma once

#include "engine/scene/FieldCodec.h"

#include <map>
#include <string>

// The game's named sound cues: which synthesised sound each plays, how loud, at what pitch (with
// a little random variation so repeats do not drone) and how often at most.
struct SoundCues
{
    struct Cue
    {
        std::string Sound;    // a mixer sound name ("shot", "coin", "pop", "splash", "hum")
        float Volume = 1.0f;  // 0..1
        float Pitch = 1.0f;
        float PitchVariation = 0.0f;  // +- this much around Pitch
        float MinInterval = 0.0f;     // real seconds between two plays of this cue
    };

    std::map<std::string, Cue, std::less<>> Cues;

    const Cue* Find(std::string_view name) const;

    static bool FromJson(const nlohmann::json& value, SoundCues& out, Engine::FieldContext& context);
};
