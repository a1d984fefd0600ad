#pragma once

#include "game/motion/dynamics/BaseDynamicHandler.h"
#include "game/motion/dynamics/SecondOrderDynamics.h"

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of a float; no conversion.
    class FloatDynamicHandler final : public BaseDynamicHandler<float, float>
    {
    public:
        using BaseDynamicHandler::Init;
        // This override would hide the two-argument Init of the base; the using declaration keeps
        // it callable.
        void Init(float initialValue) override
        {
            const DynamicPreset& p = Parameters();
            // The numbers are passed by value, so a later SetPreset takes effect only at the next
            // Init.
            secondOrderDynamics = std::make_unique<FloatSecondOrderDynamics>(p.f, p.z, p.r, ConvertIn(initialValue));
        }

    protected:
        float ConvertIn(float value) const override { return value; }
        float ConvertOut(float value) const override { return value; }
    };
}
