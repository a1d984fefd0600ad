/*
 * Fills a preset from a JSON object, rejecting unknown keys and bad values with a message in
 * context.Error.
 */
#include "game/visuals/CameraShakePreset.h"

bool CameraShakePreset::FromJson(const nlohmann::json& value, CameraShakePreset& out, Engine::FieldContext& context)
{
    if (!value.is_object())
        return context.Error = "a camera shake preset is an object", false;
    // Keys left out keep what out already held, and a failure part way leaves the earlier ones
    // written.
    for (const auto& [key, item] : value.items())
    {
        bool ok = true;
        if (key == "amount")
            ok = Engine::FieldCodec<glm::vec3>::Read(item, out.amount, context);
        else if (key == "duration")
            ok = Engine::FieldCodec<float>::Read(item, out.duration, context);
        else if (key == "speed")
            ok = Engine::FieldCodec<float>::Read(item, out.speed, context);
        else if (key == "curve")
            ok = Engine::FieldCodec<Engine::AnimationCurve>::Read(item, out.curve, context);
        else if (key == "deltaMovement")
            ok = Engine::FieldCodec<bool>::Read(item, out.deltaMovement, context);
        else
            return context.Error = "unknown key '" + key + "' in a camera shake preset", false;
        // Puts the key in front of the codec's own message, so the error names the field.
        if (!ok)
            return context.Error = key + ": " + context.Error, false;
    }
    // CameraShaker divides by the duration, so 0 cannot be let through.
    if (out.duration <= 0.0f)
        return context.Error = "duration must be above 0", false;
    return true;
}
