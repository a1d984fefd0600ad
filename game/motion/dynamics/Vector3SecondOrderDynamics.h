/*
 * Gives SecondOrderDynamics its glm::vec3 arithmetic; the constructor runs Setup, which derives
 * the coefficients and starts the output at x0.
 */
#pragma once

#include "game/motion/dynamics/SecondOrderDynamics.h"

#include <glm/glm.hpp>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of a 3-vector, component by component.
    class Vector3SecondOrderDynamics final : public SecondOrderDynamics<glm::vec3>
    {
    public:
        Vector3SecondOrderDynamics(float f, float z, float r, glm::vec3 x0) { Setup(f, z, r, x0); }

    protected:
        glm::vec3 VectorZero() const override { return glm::vec3(0.0f); }
        glm::vec3 VectorOne() const override { return glm::vec3(1.0f); }
        glm::vec3 Add(glm::vec3 a, glm::vec3 b) const override { return a + b; }
        glm::vec3 Subtract(glm::vec3 a, glm::vec3 b) const override { return a - b; }
        // Component-wise: Update passes a scalar divisor as Multiply(s, VectorOne()), so each
        // component is divided by the same s.
        glm::vec3 Divide(glm::vec3 a, glm::vec3 b) const override { return a / b; }
        glm::vec3 Multiply(float s, glm::vec3 b) const override { return s * b; }
        // All three components must be exactly zero before Update replaces xd with its own
        // estimate; one nonzero component keeps the caller's velocity.
        bool IsDefault(glm::vec3 a) const override { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }
    };
}
