#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

// Spins about the vertical axis, clockwise seen from above, from a start angle that differs from
// place to place and from one activation to the next.
class Spinner : public Engine::Component
{
public:
    float Speed = 1.0f;  // turns per second

    void OnEnable() override;
    void Update() override;
    float Angle() const { return m_angle; }
    // In [0, 360).
    static float StartAngle(const glm::vec3& position, int activation);

    static void Reflect(Engine::TypeBuilder<Spinner>& type) { type.Field("Speed", &Spinner::Speed); }

private:
    float m_angle = 0.0f;
    int activations = 0;
};
