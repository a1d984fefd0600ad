#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    // Critically damped springs: reach a moving target smoothly in about smoothTime, never overshooting
    // a still one. velocity is the caller's state, kept between calls.
    class Damping
    {
    public:
        static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
        static glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime);
    };
}
