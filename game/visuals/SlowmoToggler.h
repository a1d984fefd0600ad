#pragma once

#include "engine/core/Component.h"

// Switches slow motion (a quarter speed) on and off, for scene bindings.
class SlowmoToggler : public Engine::Component
{
public:
    void Slowmo(bool slowmo);
};
