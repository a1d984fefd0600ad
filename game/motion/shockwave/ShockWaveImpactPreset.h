/*
 * Holds the channel and strength a listener applies to shocks, and reads them from a JSON object.
 * Reading stops at the first problem with a message in context.Error.
 */
#pragma once

#include "engine/scene/FieldCodec.h"

namespace Veltrix::ShockWave
{
    // How strongly one listener takes shocks of its channel.
    class ShockWaveImpactPreset
    {
    public:
        int chanel = 0;
        float impactMultiplier = 1.0f;

        int Chanel() const { return chanel; }
        float ImpactMultiplier() const { return impactMultiplier; }

        static bool FromJson(const nlohmann::json& value, ShockWaveImpactPreset& out, Engine::FieldContext& context)
        {
            // The comma operator stores the message and then makes the return value false.
            if (!value.is_object())
                return context.Error = "a shock-wave impact preset is an object", false;
            // Absent keys leave their fields as they were in out, and keys read before a failure
            // stay written, so callers should discard out on false.
            for (const auto& [key, item] : value.items())
            {
                bool ok = true;
                if (key == "chanel")
                    ok = Engine::FieldCodec<int>::Read(item, out.chanel, context);
                else if (key == "impactMultiplier")
                    ok = Engine::FieldCodec<float>::Read(item, out.impactMultiplier, context);
                else
                    return context.Error = "unknown key '" + key + "' in a shock-wave impact preset", false;
                // Puts the key in front of the error text so the message shows which field failed.
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            return true;
        }
    };
}
