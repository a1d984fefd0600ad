/*
 * Holds a bone's position, rotation and scale, starting as the identity, and mixes two such poses
 * by weight.
 */
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{
    // One bone's local transform as the animator builds it up.
    struct BonePose
    {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Scale{1.0f};

        // Weights outside 0 to 1 are held to the end poses. Between them rotation uses slerp and
        // is normalized again against rounding drift.
        static BonePose Blend(const BonePose& from, const BonePose& to, float weight)
        {
            if (weight <= 0.0f)
                return from;
            if (weight >= 1.0f)
                return to;
            return BonePose{glm::mix(from.Position, to.Position, weight), glm::normalize(glm::slerp(from.Rotation, to.Rotation, weight)),
                            glm::mix(from.Scale, to.Scale, weight)};
        }
    };
}
