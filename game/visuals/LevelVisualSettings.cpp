/*
 * Fills a LevelVisualSettings from JSON. FromJson walks the keys of one object and hands each
 * value to the codec for its type, or to ReadSky for the nested sky. The first bad value or
 * unknown key stops the read with false and a message in context.Error. Absent keys keep what out
 * already held, and keys read before a failure stay written, so out is complete only when the
 * result is true.
 */
#include "game/visuals/LevelVisualSettings.h"

namespace
{
    bool ReadSky(const nlohmann::json& value, LevelVisualSettings::Sky& out, Engine::FieldContext& context)
    {
        // The comma operator stores the message first and then yields false as the return value.
        if (!value.is_object())
            return context.Error = "a sky is an object with \"mode\" (gradient, procedural, none) and colours", false;
        for (const auto& [key, item] : value.items())
        {
            bool ok = true;
            if (key == "mode")
            {
                // A mode that is not a string becomes an empty one, which matches no name and ends
                // in the mode error.
                std::string mode = item.is_string() ? item.get<std::string>() : "";
                if (mode == "gradient")
                    out.mode = Engine::SkyboxMode::Gradient;
                else if (mode == "procedural")
                    out.mode = Engine::SkyboxMode::Procedural;
                else if (mode == "none")
                    out.mode = Engine::SkyboxMode::None;
                else
                    return context.Error = "mode must be gradient, procedural or none", false;
            }
            else if (key == "top")
                ok = Engine::FieldCodec<Engine::Color>::Read(item, out.top, context);
            else if (key == "horizon")
                ok = Engine::FieldCodec<Engine::Color>::Read(item, out.horizon, context);
            else if (key == "bottom")
                ok = Engine::FieldCodec<Engine::Color>::Read(item, out.bottom, context);
            else
                return context.Error = "unknown key '" + key + "' in a sky", false;
            // Each level puts its key in front, so a bad top colour is reported as
            // "skyboxMaterial: top: " followed by the codec's own text.
            if (!ok)
                return context.Error = key + ": " + context.Error, false;
        }
        return true;
    }
}

bool LevelVisualSettings::FromJson(const nlohmann::json& value, LevelVisualSettings& out, Engine::FieldContext& context)
{
    if (!value.is_object())
        return context.Error = "a level look is an object", false;
    for (const auto& [key, item] : value.items())
    {
        bool ok = true;
        if (key == "skyboxMaterial")
        {
            // A null sky counts as not given and leaves the optional as it was, which is empty in
            // a fresh LevelVisualSettings.
            if (!item.is_null())
            {
                // Starts from the default sky, so {"mode": "none"} alone still carries the three
                // default colours.
                Sky sky;
                ok = ReadSky(item, sky, context);
                // Stored even when ReadSky failed; the ok check below still makes the whole read
                // return false.
                out.skyboxMaterial = sky;
            }
        }
        else if (key == "shadowColor")
            ok = Engine::FieldCodec<Engine::Color>::Read(item, out.shadowColor, context);
        else if (key == "lightColor")
            ok = Engine::FieldCodec<Engine::Color>::Read(item, out.lightColor, context);
        else if (key == "lightIntensity")
            ok = Engine::FieldCodec<float>::Read(item, out.lightIntensity, context);
        else if (key == "enableFog")
            ok = Engine::FieldCodec<bool>::Read(item, out.enableFog, context);
        else if (key == "fogColor")
            ok = Engine::FieldCodec<Engine::Color>::Read(item, out.fogColor, context);
        else if (key == "fogDensity")
            ok = Engine::FieldCodec<float>::Read(item, out.fogDensity, context);
        else if (key == "fogStartDistance")
            ok = Engine::FieldCodec<float>::Read(item, out.fogStartDistance, context);
        else if (key == "fogEndDistance")
            ok = Engine::FieldCodec<float>::Read(item, out.fogEndDistance, context);
        else if (key == "waterMaterial")
            ok = Engine::FieldCodec<std::shared_ptr<const MaterialData>>::Read(item, out.waterMaterial, context);
        else if (key == "objectsMaterial")
            ok = Engine::FieldCodec<std::shared_ptr<const MaterialData>>::Read(item, out.objectsMaterial, context);
        else
            return context.Error = "unknown key '" + key + "' in a level look", false;
        if (!ok)
            return context.Error = key + ": " + context.Error, false;
    }
    return true;
}
