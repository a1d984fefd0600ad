/*
 * Fills a shock-wave source preset from a JSON object key by key, then checks the ranges of speed
 * and radius. Absent keys keep what out already held. The first failure returns false with a
 * message in context.Error, and fields read before it stay written.
 */
#include "game/motion/shockwave/ShockWaveSourcePreset.h"

namespace Veltrix::ShockWave
{
    bool ShockWaveSourcePreset::FromJson(const nlohmann::json& value, ShockWaveSourcePreset& out, Engine::FieldContext& context)
    {
        if (!value.is_object())
            return context.Error = "a shock-wave source preset is an object", false;
        for (const auto& [key, item] : value.items())
        {
            bool ok = true;
            if (key == "chanel")
                ok = Engine::FieldCodec<int>::Read(item, out.chanel, context);
            else if (key == "sourceMultiplier")
                ok = Engine::FieldCodec<float>::Read(item, out.sourceMultiplier, context);
            else if (key == "spreadSpeed")
                ok = Engine::FieldCodec<float>::Read(item, out.spreadSpeed, context);
            else if (key == "maxRadius")
                ok = Engine::FieldCodec<float>::Read(item, out.maxRadius, context);
            else if (key == "impactCurve")
                ok = Engine::FieldCodec<Engine::AnimationCurve>::Read(item, out.impactCurve, context);
            else
                return context.Error = "unknown key '" + key + "' in a shock-wave source preset", false;
            // Puts the key in front of the codec's own message, so the error names the field that
            // failed.
            if (!ok)
                return context.Error = key + ": " + context.Error, false;
        }
        // Written as a negated comparison so that NaN fails too; a plain "less than 0" test would
        // let it through.
        if (!(out.spreadSpeed >= 0.0f))
            return context.Error = "spreadSpeed must be 0 (instant) or more", false;
        if (!(out.maxRadius >= 0.0f))
            return context.Error = "maxRadius must be 0 or more", false;
        return true;
    }
}
