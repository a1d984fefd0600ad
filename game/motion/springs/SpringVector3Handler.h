#pragma once

#include "game/motion/Spring.h"
#include "game/motion/springs/SpringBaseHandler.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Veltrix::ProceduralEasing::Springs
{
    // A spring of an engine 3-vector.
    class SpringVector3Handler final : public SpringBaseHandler<glm::vec3>
    {
    public:
        void FrameStep(const Engine::Time& time) override { Step(time.DeltaTime()); }
        void PhysicsStep(const Engine::Time& time) override { Step(time.FixedDeltaTime()); }

    private:
        void Step(float deltaTime) { Spring::Calc(Value, Velocity, GoalValue, deltaTime, frequency, damping); }
    };
}
