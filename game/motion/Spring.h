#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Veltrix
{
    // A damped spring stepped with the exact solution of the damped harmonic oscillator, so it
    // stays stable for any time step. Frequency is in radians per second, damping is the ratio.
    class Spring
    {
    public:
        // Advances (position - goal, velocity) by one step.
        struct DampedSpringMotionParams
        {
            float posPosCoef = 1.0f;
            float posVelCoef = 0.0f;
            float velPosCoef = 0.0f;
            float velVelCoef = 1.0f;
        };

        static DampedSpringMotionParams CalcDampedSpringMotionParams(float deltaTime, float angularFrequency, float dampingRatio);
        static void UpdateDampedSpringMotion(float& pos, float& vel, float equilibriumPos, const DampedSpringMotionParams& parameters);

        static void Calc(float& position, float& velocity, float equilibriumPosition, float deltaTime, float angularFrequency,
                         float dampingRatio);
        static void Calc(glm::vec2& position, glm::vec2& velocity, glm::vec2 equilibriumPosition, float deltaTime, float angularFrequency,
                         float dampingRatio);
        static void Calc(glm::vec3& position, glm::vec3& velocity, glm::vec3 equilibriumPosition, float deltaTime, float angularFrequency,
                         float dampingRatio);
        static void Calc(glm::vec4& position, glm::vec4& velocity, glm::vec4 equilibriumPosition, float deltaTime, float angularFrequency,
                         float dampingRatio);
        // Each of x, y, z and w on its own, with no normalisation.
        static void Calc(glm::quat& position, glm::quat& velocity, glm::quat equilibriumPosition, float deltaTime, float angularFrequency,
                         float dampingRatio);
    };
}
