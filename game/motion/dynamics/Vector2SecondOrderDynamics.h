/*
 * Gives SecondOrderDynamics its glm::vec2 arithmetic; the constructor runs Setup, which puts the
 * output at x0 with zero velocity.
 */
#pragma once

#include "game/motion/dynamics/SecondOrderDynamics.h"

#include <glm/glm.hpp>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of a 2-vector, component by component.
    class Vector2SecondOrderDynamics final : public SecondOrderDynamics<glm::vec2>
    {
    public:
        Vector2SecondOrderDynamics(float f, float z, float r, glm::vec2 x0) { Setup(f, z, r, x0); }

    protected:
        glm::vec2 VectorZero() const override { return glm::vec2(0.0f); }
        glm::vec2 VectorOne() const override { return glm::vec2(1.0f); }
        glm::vec2 Add(glm::vec2 a, glm::vec2 b) const override { return a + b; }
        glm::vec2 Subtract(glm::vec2 a, glm::vec2 b) const override { return a - b; }
        // Update spreads a scalar divisor over both components as Multiply(s, VectorOne()), so
        // VectorOne must stay all ones for this to divide by s.
        glm::vec2 Divide(glm::vec2 a, glm::vec2 b) const override { return a / b; }
        glm::vec2 Multiply(float s, glm::vec2 b) const override { return s * b; }
        // An exact zero makes Update estimate the velocity from the previous input.
        bool IsDefault(glm::vec2 a) const override { return a.x == 0.0f && a.y == 0.0f; }
    };
}
