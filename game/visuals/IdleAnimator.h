#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

// An endless decorative motion, started by itself or by its owner (a unit's floating panel).
class IdleAnimator : public Engine::Component
{
public:
    void Start() override;
    virtual void PlayIdle() {}
    bool IsAutonomous() const { return isAutonomous; }

    template <class T>
    static void ReflectIdle(Engine::TypeBuilder<T>& type)
    {
        type.Field("isAutonomous", &IdleAnimator::isAutonomous);
    }

protected:
    bool isAutonomous = false;
};
