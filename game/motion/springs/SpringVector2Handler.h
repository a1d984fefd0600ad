#pragma once

#include "game/motion/Spring.h"
#include "game/motion/springs/SpringBaseHandler.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Veltrix::ProceduralEasing::Springs
{
    // A spring of an engine 2-vector.
    class SpringVector2Handler final : public SpringBaseHandler<glm::vec2>
    {
    public:
        void FrameStep(const Engine::Time& time) override { Step(time.DeltaTime()); }
        void PhysicsStep(const Engine::Time& time) override { Step(time.FixedDeltaTime()); }

    private:
        void Step(float deltaTime) { Spring::Calc(Value, Velocity, GoalValue, deltaTime, frequency, damping); }
    };
}
