/*
 * Gives SecondOrderDynamics its glm::vec4 arithmetic, so one integrator drives all four components
 * at once. Setup runs in the constructor body, where the VectorZero override is already in force;
 * calling it from the base constructor would reach a pure virtual.
 */
#pragma once

#include "game/motion/dynamics/SecondOrderDynamics.h"

#include <glm/glm.hpp>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of a quaternion's x, y, z, w as four independent components (no normalising, no shortest arc).
    class QuaternionSecondOrderDynamics final : public SecondOrderDynamics<glm::vec4>
    {
    public:
        QuaternionSecondOrderDynamics(float f, float z, float r, glm::vec4 x0) { Setup(f, z, r, x0); }

    protected:
        glm::vec4 VectorZero() const override { return glm::vec4(0.0f); }
        glm::vec4 VectorOne() const override { return glm::vec4(1.0f); }
        glm::vec4 Add(glm::vec4 a, glm::vec4 b) const override { return a + b; }
        glm::vec4 Subtract(glm::vec4 a, glm::vec4 b) const override { return a - b; }
        glm::vec4 Divide(glm::vec4 a, glm::vec4 b) const override { return a / b; }
        glm::vec4 Multiply(float s, glm::vec4 b) const override { return s * b; }
        // Update reads an all-zero xd as unknown and estimates it; the comparison is exact, so
        // even a tiny velocity is used as given.
        bool IsDefault(glm::vec4 a) const override { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f && a.w == 0.0f; }
    };
}
