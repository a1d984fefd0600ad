#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Switches slow motion on and off, for scene bindings.
class SlowmoToggler : public Engine::Component
{
public:
    // The time scale while slow motion is on.
    float SlowTimeScale = 0.25f;

    void Slowmo(bool slowmo);

    static void Reflect(Engine::TypeBuilder<SlowmoToggler>& type) { type.Field("slowTimeScale", &SlowmoToggler::SlowTimeScale); }
};
