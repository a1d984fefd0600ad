/*
 * Loads a preset from JSON, checks its ranges and then samples its response to a target that jumps
 * from 0 to 1. The sampling drives a real float handler, so the curve shows what a component using
 * the same values and time step would get. Reading, checking and drawing happen in that order, and
 * a failed load never reaches the drawing.
 */
#include "game/motion/dynamics/DynamicPreset.h"

#include "game/motion/dynamics/FloatDynamicHandler.h"

#include <cmath>
#include <memory>

namespace Veltrix::ProceduralEasing::Dynamics
{
    void DynamicPreset::DrawPlot()
    {
        // Cleared before the early return, so a step count of 0 or less leaves an empty curve
        // rather than an old one, and the copy made below carries no keys.
        plotCurve = Engine::AnimationCurve();
        if (simulationSteps <= 0)
            return;
        // The preview runs on a copy so the handler's shared preset never points at this object.
        FloatDynamicHandler floatDynamics;
        floatDynamics.Init(std::make_shared<const DynamicPreset>(*this), 0.0f);
        const float step = simulationDuration / static_cast<float>(simulationSteps);
        for (int i = 0; i < simulationSteps; ++i)
        {
            float value = floatDynamics.Update(1.0f, step);
            // With 50 steps over 1 second, step is 0.02: the first key sits at time 0 with the
            // value reached after 0.02 s, and the last sits at 0.98.
            plotCurve.AddKey(Engine::Keyframe{static_cast<float>(i) * step, value, 0.0f, 0.0f});
        }
    }

    // Keys that are absent keep the value already in out. A false return can leave out partly
    // changed, with its curve not redrawn.
    bool DynamicPreset::FromJson(const nlohmann::json& value, DynamicPreset& out, Engine::FieldContext& context)
    {
        if (!value.is_object())
            return context.Error = "a dynamics preset is an object", false;
        for (const auto& [key, item] : value.items())
        {
            bool ok = true;
            if (key == "f")
                ok = Engine::FieldCodec<float>::Read(item, out.f, context);
            else if (key == "z")
                ok = Engine::FieldCodec<float>::Read(item, out.z, context);
            else if (key == "r")
                ok = Engine::FieldCodec<float>::Read(item, out.r, context);
            else if (key == "simulationSteps")
                ok = Engine::FieldCodec<int>::Read(item, out.simulationSteps, context);
            else if (key == "simulationDuration")
                ok = Engine::FieldCodec<float>::Read(item, out.simulationDuration, context);
            else
                return context.Error = "unknown key '" + key + "' in a dynamics preset", false;
            if (!ok)
                return context.Error = key + ": " + context.Error, false;
        }
        // A frequency of 0 divides by zero in every coefficient; a negative damping grows without end.
        if (!(out.f > 0.0f))
            return context.Error = "f (frequency) must be above 0", false;
        if (!(out.z >= 0.0f))
            return context.Error = "z (damping) must be 0 or more", false;
        // The upper bound also limits the work of a load, since DrawPlot runs one update and adds
        // one key per step.
        if (out.simulationSteps < 1 || out.simulationSteps > 10000)
            return context.Error = "simulationSteps must be between 1 and 10000", false;
        if (!(out.simulationDuration > 0.0f))
            return context.Error = "simulationDuration must be above 0", false;
        out.DrawPlot();
        return true;
    }
}
