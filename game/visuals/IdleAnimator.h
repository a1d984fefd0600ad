#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/units/IIdleMotion.h"

// An endless decorative motion, started by itself or by its owner (a unit's floating panel).
class IdleAnimator : public Engine::Component, public IIdleMotion
{
public:
    void Start() override;
    void PlayIdle() override {}
    bool IsAutonomous() const { return isAutonomous; }

    template <class T>
    static void ReflectIdle(Engine::TypeBuilder<T>& type)
    {
        type.Field("isAutonomous", &IdleAnimator::isAutonomous);
    }

protected:
    bool isAutonomous = false;
};
