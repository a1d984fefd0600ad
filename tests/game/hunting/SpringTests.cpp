/*
 * Checks a damped spring step against its exact solutions, then a follower that picks its spring
 * settings from how far it lags behind. Spring::Calc updates position and velocity in place, so
 * callers carry both from one step to the next. The expected values come from closed forms or from
 * a single scalar step, which the vector, quaternion and rope tests reuse as their yardstick.
 */
#include "game/hunting/RopePhysic.h"
#include "game/motion/Spring.h"

#include <gtest/gtest.h>

#include <cmath>

using Veltrix::Spring;

namespace
{
    // One step from rest, one unit away from a goal at zero.
    float StepFromRest(float deltaTime, float frequency, float damping)
    {
        // Starting one unit from a goal at zero makes the result the share of the distance still
        // left, so other tests can scale it to any start and goal.
        float position = 1.0f, velocity = 0.0f;
        Spring::Calc(position, velocity, 0.0f, deltaTime, frequency, damping);
        return position;
    }
}

TEST(Spring, ABranchForEveryDampingAndNoneForNoFrequency)
{
    // Critically damped for any ratio within 0.0001 of 1: the closed form at exactly 1.
    const float t = 0.1f, w = 10.0f;
    // Here w * t is 1, so the expected value is 2 / e, about 0.736.
    const float critical = std::exp(-w * t) * (1.0f + w * t);
    for (float zeta : {0.9999f, 1.0f, 1.0001f})
        EXPECT_NEAR(StepFromRest(t, w, zeta), critical, 1e-6f) << zeta;
    // Either side the other branches: close to the critical value, but their own.
    EXPECT_NE(StepFromRest(t, w, 0.99f), critical);
    EXPECT_NE(StepFromRest(t, w, 1.01f), critical);

    // Zero, tiny and negative frequencies all give the identity coefficients: the velocity is kept
    // but not applied, so 2 stays 2 although a speed of 3 over 0.5 s would cover 1.5.
    for (float frequency : {0.0f, 0.00005f, -3.0f})
    {
        const auto p = Spring::CalcDampedSpringMotionParams(0.5f, frequency, 0.5f);
        EXPECT_EQ(p.posPosCoef, 1.0f);
        EXPECT_EQ(p.posVelCoef, 0.0f);
        EXPECT_EQ(p.velPosCoef, 0.0f);
        EXPECT_EQ(p.velVelCoef, 1.0f);
        float position = 2.0f, velocity = 3.0f;
        Spring::Calc(position, velocity, 0.0f, 0.5f, frequency, 0.5f);
        EXPECT_EQ(position, 2.0f + 0.0f);
        EXPECT_EQ(velocity, 3.0f);
    }
}

TEST(Spring, NegativeDampingIsAnUndampedOscillation)
{
    // Undamped: x(t) = cos(wt) from rest, for any step length, and it never settles.
    const float w = 4.0f;
    for (float t : {0.01f, 0.3f, 2.0f})
    {
        EXPECT_NEAR(StepFromRest(t, w, -0.5f), std::cos(w * t), 1e-5f);
        EXPECT_NEAR(StepFromRest(t, w, -0.5f), StepFromRest(t, w, 0.0f), 1e-6f);
    }
    // The 2000 steps cover 20 s and the peak is taken from the second half, when any damping would
    // have shrunk the swing. A step turns the phase by 0.04 rad, so some sample lies within 0.02
    // rad of a crest, well above 0.99.
    float position = 1.0f, velocity = 0.0f, peak = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        Spring::Calc(position, velocity, 0.0f, 0.01f, w, -1.0f);
        if (i > 1000)
            peak = std::max(peak, std::abs(position));
    }
    EXPECT_GT(peak, 0.99f);
}

TEST(Spring, FromRestAtLeastCriticallyDampedItApproachesAndNeverOvershoots)
{
    for (float zeta : {1.0f, 1.5f, 4.0f})
        for (float t : {0.001f, 0.016f, 0.1f, 1.0f, 10.0f, 1000.0f})
        {
            // The lower bound includes zero because the exponential underflows to exactly 0 on the
            // longest steps.
            const float next = StepFromRest(t, 12.0f, zeta);
            EXPECT_LT(next, 1.0f) << zeta << " " << t;
            EXPECT_GE(next, 0.0f) << zeta << " " << t;
        }
    // Under-damped it overshoots once the step is long enough.
    EXPECT_LT(StepFromRest(0.3f, 12.0f, 0.2f), 0.0f);
}

TEST(Spring, VectorsAndQuaternionsMoveEachComponentTowardTheSameComponentOfTheGoal)
{
    glm::vec4 position(1, -2, 3, -4), velocity(0.0f);
    const glm::vec4 goal(-1, 2, 0, 4);
    Spring::Calc(position, velocity, goal, 0.05f, 15.0f, 1.0f);
    // With w * t = 0.75 the share left is exp(-0.75) * 1.75, about 0.827. The first component,
    // going from 1 to -1, therefore lands on -1 + 2 * 0.827, about 0.653.
    const float share = StepFromRest(0.05f, 15.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(position[i], goal[i] + (glm::vec4(1, -2, 3, -4)[i] - goal[i]) * share, 1e-5f) << i;

    glm::quat rotation(0.5f, 1.0f, -1.0f, 2.0f), spin(0, 0, 0, 0);  // w, x, y, z
    // The goal is 0 in x, y and z, so these come out as start times share; w has a goal of 1 and
    // needs the full formula.
    const glm::quat target(1.0f, 0.0f, 0.0f, 0.0f);
    Spring::Calc(rotation, spin, target, 0.05f, 15.0f, 1.0f);
    EXPECT_NEAR(rotation.x, 1.0f * share, 1e-5f);
    EXPECT_NEAR(rotation.y, -1.0f * share, 1e-5f);
    EXPECT_NEAR(rotation.z, 2.0f * share, 1e-5f);
    EXPECT_NEAR(rotation.w, 1.0f + (0.5f - 1.0f) * share, 1e-5f);  // not normalised

    glm::vec3 point(2, 0, 0), speed(0.0f);
    Spring::Calc(point, speed, glm::vec3(0.0f), 0.05f, 15.0f, 1.0f);
    EXPECT_NEAR(point.x, 2.0f * share, 1e-5f);
    EXPECT_LT(speed.x, 0.0f);
}

TEST(RopePhysic, TheFollowerStiffensWithLagAndEqualRangesUseTheMinimum)
{
    RopePhysic::RopePhysicData data{2.0f, 20.0f, 0.3f, 0.9f, 1.0f, 9.0f};
    RopePhysic follower;
    follower.Init(glm::vec3(1, 2, 3), data);
    EXPECT_EQ(follower.CurrentPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(follower.CurrentVelocity(), glm::vec3(0.0f));
    // The squared lag is mapped from 1..9 onto both settings and clamped at the ends. For 5 the
    // fraction is (5 - 1) / 8 = 0.5, giving 2 + 0.5 * 18 = 11 and 0.3 + 0.5 * 0.6 = 0.6.
    const std::tuple<float, float, float> cases[] = {
        {0.0f, 2.0f, 0.3f}, {1.0f, 2.0f, 0.3f}, {5.0f, 11.0f, 0.6f}, {9.0f, 20.0f, 0.9f}, {50.0f, 20.0f, 0.9f}};
    for (const auto& [sqr, frequency, damping] : cases)
    {
        EXPECT_FLOAT_EQ(follower.FrequencyAt(sqr), frequency) << sqr;
        EXPECT_FLOAT_EQ(follower.DampingAt(sqr), damping) << sqr;
    }
    // A range of zero width has no fraction to compute, so even a lag far beyond it gets the
    // minimum settings.
    RopePhysic flat;
    flat.Init(glm::vec3(0.0f), {2.0f, 20.0f, 0.3f, 0.9f, 4.0f, 4.0f});
    for (float sqr : {0.0f, 4.0f, 100.0f})
    {
        EXPECT_FLOAT_EQ(flat.FrequencyAt(sqr), 2.0f);
        EXPECT_FLOAT_EQ(flat.DampingAt(sqr), 0.3f);
    }
    // A step is the spring with the settings of the current lag (here 3 units: squared 9).
    glm::vec3 expected(0.0f), velocity(0.0f);
    Spring::Calc(expected, velocity, glm::vec3(3, 0, 0), 0.02f, 20.0f, 0.9f);
    RopePhysic from;
    from.Init(glm::vec3(0.0f), data);
    // The lag is taken before the follower moves; measured afterwards it would be under 3 and
    // select softer settings.
    EXPECT_EQ(from.UpdateRope(glm::vec3(3, 0, 0), 0.02f), expected);
    EXPECT_EQ(from.CurrentVelocity(), velocity);
}
