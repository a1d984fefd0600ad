#pragma once

#include "game/core/units/UnitAnimationController.h"

// A customer's walk: the unit mapping with a customer's speed range.
class CustomerAnimator : public UnitAnimationController
{
public:
    CustomerAnimator()
    {
        minRunSpeed = 0.1f;
        maxRunSpeed = 10.0f;
        minAnimSpeed = 0.1f;
        maxAnimSpeed = 1.0f;
    }

    static void Reflect(Engine::TypeBuilder<CustomerAnimator>& type) { ReflectUnitAnimation(type); }
};
