/*
 * Plain result record whose Hit stays false until a query sets it.
 */
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    struct NavMeshHit
    {
        glm::vec3 Position{0.0f};
        glm::vec3 Normal{0.0f};
        float Distance = 0.0f;
        bool Hit = false;
    };
}
