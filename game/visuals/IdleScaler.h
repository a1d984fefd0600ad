#pragma once

#include "game/visuals/IdleAnimator.h"

// A declared idle kind with no motion of its own yet.
class IdleScaler : public IdleAnimator
{
public:
    static void Reflect(Engine::TypeBuilder<IdleScaler>& type) { ReflectIdle(type); }
};
