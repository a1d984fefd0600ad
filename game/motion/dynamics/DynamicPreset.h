#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/FieldCodec.h"

namespace Veltrix::ProceduralEasing::Dynamics
{
    // A designer's parameter set for second-order dynamics: frequency f (speed of reaction),
    // damping z (0 undamped, below 1 spring-like, 1 and above smooth) and initial reaction r
    // (0 eases in, below 0 charges back first). Loading draws the unit-step preview into PlotCurve.
    class DynamicPreset
    {
    public:
        float f = 1.0f;
        float z = 0.5f;
        float r = 0.0f;
        int simulationSteps = 50;
        float simulationDuration = 1.0f;

        float F() const { return f; }
        float Z() const { return z; }
        float R() const { return r; }
        const Engine::AnimationCurve& PlotCurve() const { return plotCurve; }

        // The step-response preview: key i holds the value after i + 1 steps of a unit step input.
        void DrawPlot();

        static bool FromJson(const nlohmann::json& value, DynamicPreset& out, Engine::FieldContext& context);

    private:
        Engine::AnimationCurve plotCurve;
    };
}
