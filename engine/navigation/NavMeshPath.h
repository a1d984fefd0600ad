/*
 * Holds a path as corner points plus a status, and starts out empty and Invalid.
 */
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
    enum class NavMeshPathStatus : int32_t
    {
        Complete = 0,
        Partial = 1,  // ends at the reachable point closest to the target
        Invalid = 2,
    };

    struct NavMeshPath
    {
        std::vector<glm::vec3> Corners;
        NavMeshPathStatus Status = NavMeshPathStatus::Invalid;

        // Sums the straight segments between neighbouring corners; with no corner or one, the loop
        // is skipped and the length is 0.
        float Length() const
        {
            float total = 0.0f;
            for (size_t i = 1; i < Corners.size(); ++i)
                total += glm::distance(Corners[i - 1], Corners[i]);
            return total;
        }
    };
}
