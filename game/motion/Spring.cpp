/*
 * Moves values towards a goal like a damped spring, in two stages. The first turns time step,
 * frequency and damping into four coefficients; the second applies them to an offset and a
 * velocity. Each Calc overload runs both stages, and the vector and quaternion ones share one
 * coefficient set among their components. Nothing is stored here: the caller keeps position and
 * velocity and passes both back on the next step.
 */
#include "game/motion/Spring.h"

#include <algorithm>
#include <cmath>

namespace Veltrix
{
    // Chooses one of three closed forms by damping ratio: above 1, below 1, or within epsilon of
    // 1. With a deltaTime of 0 each form reduces to 1, 0, 0, 1, which changes nothing.
    Spring::DampedSpringMotionParams Spring::CalcDampedSpringMotionParams(float deltaTime, float angularFrequency, float dampingRatio)
    {
        constexpr float epsilon = 0.0001f;
        DampedSpringMotionParams p;
        // A negative frequency becomes 0 and so takes the exit below, where the velocity is kept
        // as well but does not move the position.
        const float omega = std::max(angularFrequency, 0.0f);
        if (omega < epsilon)
            return p;  // no spring: the value stays where it is
        const float zeta = std::max(dampingRatio, 0.0f);
        const float t = deltaTime;
        // Ratios very near 1 go to the last branch, because alpha approaches 0 there and both
        // other branches divide by it.
        if (zeta > 1.0f + epsilon)
        {
            // Overdamped: two decay rates and no oscillation. With omega 2 and zeta 1.25, alpha is
            // 1.5, z1 is -4 and z2 is -1; the slower z2 dominates the end of the motion.
            const float alpha = omega * std::sqrt(zeta * zeta - 1.0f);
            const float z1 = -omega * zeta - alpha;
            const float z2 = -omega * zeta + alpha;
            const float e1 = std::exp(z1 * t);
            const float e2 = std::exp(z2 * t);
            const float a = e1 / (2.0f * alpha);
            const float b = e2 / (2.0f * alpha);
            p.posPosCoef = e2 + z2 * a - z2 * b;
            p.posVelCoef = b - a;
            p.velPosCoef = z2 * (e2 + z1 * a - z2 * b);
            p.velVelCoef = z2 * b - z1 * a;
        }
        else if (zeta < 1.0f - epsilon)
        {
            // Underdamped: alpha is the frequency of the actual swing, and omega * zeta the rate
            // at which it dies away. With omega 5 and zeta 0.6 these are 4 and 3; with zeta 0 the
            // swing keeps its size.
            const float alpha = omega * std::sqrt(1.0f - zeta * zeta);
            const float e = std::exp(-omega * zeta * t);
            const float s = std::sin(alpha * t);
            const float c = std::cos(alpha * t);
            const float g = omega * zeta * e * s / alpha;
            p.posPosCoef = e * c + g;
            p.posVelCoef = e * s / alpha;
            p.velPosCoef = -alpha * e * s - omega * zeta * g;
            p.velVelCoef = e * c - g;
        }
        else
        {
            // Critically damped. With omega 2 and t 0.5, e and k are both 0.368, so an offset of 1
            // at rest becomes 0.736 with velocity -0.736.
            const float e = std::exp(-omega * t);
            const float k = omega * t * e;
            p.posPosCoef = e + k;
            p.posVelCoef = t * e;
            p.velPosCoef = -omega * k;
            p.velVelCoef = e - k;
        }
        return p;
    }

    void Spring::UpdateDampedSpringMotion(float& pos, float& vel, float equilibriumPos, const DampedSpringMotionParams& parameters)
    {
        // Both old values are taken first: the new velocity depends on the old offset, and pos is
        // overwritten before vel is computed.
        const float d = pos - equilibriumPos;
        const float v = vel;
        pos = equilibriumPos + parameters.posPosCoef * d + parameters.posVelCoef * v;
        vel = parameters.velPosCoef * d + parameters.velVelCoef * v;
    }

    void Spring::Calc(float& position, float& velocity, float equilibriumPosition, float deltaTime, float angularFrequency,
                      float dampingRatio)
    {
        UpdateDampedSpringMotion(position, velocity, equilibriumPosition,
                                 CalcDampedSpringMotionParams(deltaTime, angularFrequency, dampingRatio));
    }

    namespace
    {
        template <class V, int N>
        void CalcComponents(V& position, V& velocity, const V& goal, float deltaTime, float angularFrequency, float dampingRatio)
        {
            // Computed once outside the loop, since the exponentials and sines depend only on
            // time, frequency and damping, not on the component.
            const Spring::DampedSpringMotionParams p = Spring::CalcDampedSpringMotionParams(deltaTime, angularFrequency, dampingRatio);
            for (int i = 0; i < N; ++i)
                Spring::UpdateDampedSpringMotion(position[i], velocity[i], goal[i], p);
        }
    }

    void Spring::Calc(glm::vec2& position, glm::vec2& velocity, glm::vec2 equilibriumPosition, float deltaTime, float angularFrequency,
                      float dampingRatio)
    {
        CalcComponents<glm::vec2, 2>(position, velocity, equilibriumPosition, deltaTime, angularFrequency, dampingRatio);
    }

    void Spring::Calc(glm::vec3& position, glm::vec3& velocity, glm::vec3 equilibriumPosition, float deltaTime, float angularFrequency,
                      float dampingRatio)
    {
        CalcComponents<glm::vec3, 3>(position, velocity, equilibriumPosition, deltaTime, angularFrequency, dampingRatio);
    }

    void Spring::Calc(glm::vec4& position, glm::vec4& velocity, glm::vec4 equilibriumPosition, float deltaTime, float angularFrequency,
                      float dampingRatio)
    {
        CalcComponents<glm::vec4, 4>(position, velocity, equilibriumPosition, deltaTime, angularFrequency, dampingRatio);
    }

    // The velocity holds four component rates, not an angular velocity, so rest is all four at 0,
    // w included, and not the identity quaternion.
    void Spring::Calc(glm::quat& position, glm::quat& velocity, glm::quat equilibriumPosition, float deltaTime, float angularFrequency,
                      float dampingRatio)
    {
        const DampedSpringMotionParams p = CalcDampedSpringMotionParams(deltaTime, angularFrequency, dampingRatio);
        // Named components: glm's quaternion index order is not x, y, z, w everywhere.
        UpdateDampedSpringMotion(position.x, velocity.x, equilibriumPosition.x, p);
        UpdateDampedSpringMotion(position.y, velocity.y, equilibriumPosition.y, p);
        UpdateDampedSpringMotion(position.z, velocity.z, equilibriumPosition.z, p);
        UpdateDampedSpringMotion(position.w, velocity.w, equilibriumPosition.w, p);
    }
}
