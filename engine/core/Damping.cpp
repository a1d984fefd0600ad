/*
 * Advances a spring by one time step, updating the caller's velocity; the scalar version runs the
 * vector one on the x axis alone.
 */
#include "engine/core/Damping.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Spring response over one step (a Padé fit of e^-x, accurate well past the usual step sizes).
        float Decay(float omega, float deltaTime)
        {
            // For smoothTime 0.5 and a step of 0.05, omega is 4 and x is 0.2; the result is about
            // 0.819, as is e^-0.2.
            const float x = omega * deltaTime;
            return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        }
    }

    float Damping::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
    {
        glm::vec3 v(velocity, 0.0f, 0.0f);
        float result = SmoothDamp(glm::vec3(current, 0.0f, 0.0f), glm::vec3(target, 0.0f, 0.0f), v, smoothTime, deltaTime).x;
        velocity = v.x;
        return result;
    }

    glm::vec3 Damping::SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime)
    {
        // No time has passed: velocity is left as it was.
        if (deltaTime <= 0.0f)
            return current;
        // Keeps omega finite when smoothTime is zero or negative.
        smoothTime = std::max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float decay = Decay(omega, deltaTime);
        const glm::vec3 change = current - target;
        const glm::vec3 temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * decay;
        glm::vec3 result = target + (change + temp) * decay;
        // Never pass a target we were closing in on.
        if (glm::dot(target - current, result - target) > 0.0f)
        {
            // Going from 0 to 10, a result of 10.2 gives a dot product of 10 * 0.2 = 2, so it
            // snaps to 10 and stops.
            result = target;
            velocity = glm::vec3(0.0f);
        }
        return result;
    }
}
