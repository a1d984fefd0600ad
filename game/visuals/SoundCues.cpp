/*
 * Reads named cues from JSON and looks them up by name. FromJson builds each cue from defaults,
 * checks its ranges and only then stores it, so the map takes in no cue that failed. The first
 * failure ends the read with a message naming the cue, while cues stored before it remain in out.
 */
#include "game/visuals/SoundCues.h"

const SoundCues::Cue* SoundCues::Find(std::string_view name) const
{
    // The map's transparent std::less<> allows searching by string_view without building a string.
    // The returned pointer refers into the map and lasts only as long as the entry.
    auto found = Cues.find(name);
    return found == Cues.end() ? nullptr : &found->second;
}

bool SoundCues::FromJson(const nlohmann::json& value, SoundCues& out, Engine::FieldContext& context)
{
    // The order matters: indexing a const json object by a missing key is undefined, so contains
    // must come first.
    if (!value.is_object() || !value.contains("cues") || !value["cues"].is_object())
        return context.Error = "a sound cue file is an object {\"cues\": {\"name\": {\"sound\": ...}}}", false;
    for (const auto& [name, item] : value["cues"].items())
    {
        if (!item.is_object())
            return context.Error = "cue '" + name + "': expected an object", false;
        Cue cue;
        for (const auto& [key, field] : item.items())
        {
            bool ok = true;
            if (key == "sound")
                ok = Engine::FieldCodec<std::string>::Read(field, cue.Sound, context);
            else if (key == "volume")
                ok = Engine::FieldCodec<float>::Read(field, cue.Volume, context);
            else if (key == "pitch")
                ok = Engine::FieldCodec<float>::Read(field, cue.Pitch, context);
            else if (key == "pitchVariation")
                ok = Engine::FieldCodec<float>::Read(field, cue.PitchVariation, context);
            else if (key == "minInterval")
                ok = Engine::FieldCodec<float>::Read(field, cue.MinInterval, context);
            else
                return context.Error = "cue '" + name + "': unknown key '" + key + "'", false;
            if (!ok)
                return context.Error = "cue '" + name + "', " + key + ": " + context.Error, false;
        }
        if (cue.Sound.empty())
            return context.Error = "cue '" + name + "': no sound", false;
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too.
        if (!(cue.Volume >= 0.0f && cue.Volume <= 1.0f))
            return context.Error = "cue '" + name + "': volume must be between 0 and 1", false;
        // Keeps the lowest varied pitch above 0: pitch 1 with variation 0.2 spans 0.8 to 1.2,
        // while variation 1 would reach 0 and is refused.
        if (!(cue.Pitch > 0.0f) || !(cue.PitchVariation >= 0.0f) || cue.PitchVariation >= cue.Pitch)
            return context.Error = "cue '" + name + "': pitch must be above 0 and above its variation", false;
        if (!(cue.MinInterval >= 0.0f))
            return context.Error = "cue '" + name + "': minInterval must be 0 or more", false;
        // A name already present in out is replaced.
        out.Cues[name] = cue;
    }
    return true;
}
