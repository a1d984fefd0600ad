#pragma once

#include "game/visuals/IdleAnimator.h"

// A declared idle kind with no motion of its own yet.
class IdleRotator : public IdleAnimator
{
public:
    static void Reflect(Engine::TypeBuilder<IdleRotator>& type) { ReflectIdle(type); }
};
