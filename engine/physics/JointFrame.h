#pragma once

// Internal to engine/physics: a frame whose first axis is the given one.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Engine::PhysicsDetail
{
    // Rotation whose columns are (primary, secondary', primary x secondary'), secondary made
    // perpendicular; falls back to any perpendicular when the two are parallel or zero.
    inline glm::mat3 FrameAxes(glm::vec3 primary, glm::vec3 secondary)
    {
        if (!(glm::length(primary) > 1e-6f))
            primary = glm::vec3(1, 0, 0);
        primary = glm::normalize(primary);
        secondary -= primary * glm::dot(primary, secondary);
        if (!(glm::length(secondary) > 1e-6f))
        {
            secondary = std::abs(primary.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            secondary -= primary * glm::dot(primary, secondary);
        }
        secondary = glm::normalize(secondary);
        return glm::mat3(primary, secondary, glm::cross(primary, secondary));
    }
}
