#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/FieldCodec.h"

namespace Veltrix::ShockWave
{
    // How a shock spreads: its channel, strength, speed and reach, and its strength by distance
    // (curve over 0 at the epicentre .. 1 on the radius edge).
    class ShockWaveSourcePreset
    {
    public:
        int chanel = 0;
        float sourceMultiplier = 1.0f;
        float spreadSpeed = 100.0f;  // units per second; 0 spreads at once
        float maxRadius = 100.0f;
        Engine::AnimationCurve impactCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);

        int Chanel() const { return chanel; }
        float SourceMultiplier() const { return sourceMultiplier; }
        float SpreadSpeed() const { return spreadSpeed; }
        float MaxRadius() const { return maxRadius; }
        const Engine::AnimationCurve& ImpactCurve() const { return impactCurve; }

        // The strength at a distance from the epicentre. A zero radius reaches only the epicentre.
        float Falloff(float distance) const { return impactCurve.Evaluate(maxRadius > 0.0f ? distance / maxRadius : 0.0f); }
        // Seconds the wave takes to travel the distance (0 when it spreads at once).
        float Delay(float distance) const { return spreadSpeed > 0.0f && maxRadius > 0.0f ? distance / spreadSpeed : 0.0f; }

        static bool FromJson(const nlohmann::json& value, ShockWaveSourcePreset& out, Engine::FieldContext& context);
    };
}
