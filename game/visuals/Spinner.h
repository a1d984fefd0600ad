#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Spins about the vertical axis, clockwise seen from above, from a random start angle.
class Spinner : public Engine::Component
{
public:
    float Speed = 1.0f;  // turns per second

    void OnEnable() override;
    void Update() override;
    float Angle() const { return m_angle; }

    static void Reflect(Engine::TypeBuilder<Spinner>& type) { type.Field("Speed", &Spinner::Speed); }

private:
    float m_angle = 0.0f;
};
