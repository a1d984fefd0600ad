/*
 * Moves a point after a target with a spring whose frequency and damping depend on how far the
 * point lags. Init must set the settings and start position first; each UpdateRope call then
 * advances the stored position and velocity by one step.
 */
#include "game/hunting/RopePhysic.h"

#include "game/motion/Spring.h"

#include <algorithm>

void RopePhysic::Init(glm::vec3 initialPosition, const RopePhysicData& physicDataPreset)
{
    data = physicDataPreset;
    currentPosition = initialPosition;
    currentVelocity = glm::vec3(0.0f);
}

float RopePhysic::Blend(float sqrDistance) const
{
    // Equal limits would divide by zero, so the minimum settings apply at every distance.
    if (data.minSqrRange == data.maxSqrRange)
        return 0.0f;
    // With limits of 1 and 9, a squared distance of 5 gives 0.5, halfway between the minimum and
    // maximum settings.
    return std::clamp((sqrDistance - data.minSqrRange) / (data.maxSqrRange - data.minSqrRange), 0.0f, 1.0f);
}

float RopePhysic::FrequencyAt(float sqrDistance) const
{
    return data.minFrequency + Blend(sqrDistance) * (data.maxFrequency - data.minFrequency);
}

float RopePhysic::DampingAt(float sqrDistance) const { return data.minDamping + Blend(sqrDistance) * (data.maxDamping - data.minDamping); }

glm::vec3 RopePhysic::UpdateRope(glm::vec3 targetPosition, float deltaTime)
{
    const glm::vec3 lag = targetPosition - currentPosition;
    const float sqrDistance = glm::dot(lag, lag);
    Veltrix::Spring::Calc(currentPosition, currentVelocity, targetPosition, deltaTime, FrequencyAt(sqrDistance), DampingAt(sqrDistance));
    return currentPosition;
}
