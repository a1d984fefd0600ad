#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"

// Turns a UI element about its forward axis at a steady speed while active.
class UIRoation : public ImprovedBehaviour
{
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::TypeBuilder<UIRoation>& type) { type.Field("rotationSpeed", &UIRoation::rotationSpeed); }

private:
    float rotationSpeed = 90.0f;  // degrees per second
};
