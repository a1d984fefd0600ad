/*
 * Supplies float arithmetic to the generic integrator through small overrides.
 */
#pragma once

#include "game/motion/dynamics/SecondOrderDynamics.h"

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of a float.
    class FloatSecondOrderDynamics final : public SecondOrderDynamics<float>
    {
    public:
        // Setup runs in this constructor's body, where the overrides below are already in force;
        // during the base constructor they would not be.
        FloatSecondOrderDynamics(float f, float z, float r, float x0) { Setup(f, z, r, x0); }

    protected:
        float VectorZero() const override { return 0.0f; }
        float VectorOne() const override { return 1.0f; }
        float Add(float a, float b) const override { return a + b; }
        float Subtract(float a, float b) const override { return a - b; }
        float Divide(float a, float b) const override { return a / b; }
        float Multiply(float s, float b) const override { return s * b; }
        // An exact test: 0 and -0 count as default, while a tiny value such as 0.000001 does not.
        bool IsDefault(float a) const override { return a == 0.0f; }
    };
}
