#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Destroys its own object a while after each activation (short-lived effects).
class AutoDestroy : public Engine::Component
{
public:
    void OnEnable() override;

    static void Reflect(Engine::TypeBuilder<AutoDestroy>& type) { type.Field("sec", &AutoDestroy::sec); }

private:
    float sec = 1.0f;
};
