#pragma once

#include <glm/glm.hpp>

// A spring follower for a rope end point: the farther it lags behind its target, the stiffer
// and more damped it gets.
class RopePhysic
{
public:
    struct RopePhysicData
    {
        float minFrequency = 0.0f;
        float maxFrequency = 0.0f;
        float minDamping = 0.0f;
        float maxDamping = 0.0f;
        // Squared distances.
        float minSqrRange = 0.0f;
        float maxSqrRange = 0.0f;
    };

    void Init(glm::vec3 initialPosition, const RopePhysicData& physicDataPreset);
    glm::vec3 UpdateRope(glm::vec3 targetPosition, float deltaTime);

    glm::vec3 CurrentPosition() const { return currentPosition; }
    glm::vec3 CurrentVelocity() const { return currentVelocity; }
    // Spring settings for a lag of the given squared distance.
    float FrequencyAt(float sqrDistance) const;
    float DampingAt(float sqrDistance) const;

private:
    float Blend(float sqrDistance) const;

    RopePhysicData data;
    glm::vec3 currentPosition{0.0f};
    glm::vec3 currentVelocity{0.0f};
};
