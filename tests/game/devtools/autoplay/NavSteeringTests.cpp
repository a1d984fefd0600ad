#include "engine/navigation/NavigationWorld.h"
#include "game/devtools/autoplay/NavSteering.h"

#include "tests/engine/navigation/NavTestLevel.h"

#include <gtest/gtest.h>

namespace
{
    // A body that walks where the stick points and cannot enter the 4 x 4 block at the origin
    // (grown by its radius): it rubs against the block instead.
    struct Walker
    {
        glm::vec3 Position;
        float Speed = 5.0f;
        float Radius = 0.4f;

        bool Blocked(glm::vec3 p) const { return std::abs(p.x) < 2.0f + Radius && std::abs(p.z) < 2.0f + Radius; }
        void Step(glm::vec2 stick, float dt)
        {
            glm::vec3 next = Position + glm::vec3(stick.x, 0.0f, stick.y) * Speed * dt;
            if (!Blocked(next))
                Position = next;
        }
    };

    struct WalkResult
    {
        bool Arrived = false;
        double ArrivedAt = 0.0;
        double FirstUnstuckAt = -1.0;
    };

    WalkResult Walk(NavSteering& steering, Walker& walker, double seconds)
    {
        WalkResult run;
        const float dt = 1.0f / 60.0f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame)
        {
            double now = frame * dt;
            glm::vec2 stick = steering.Steer(walker.Position, now);
            if (run.FirstUnstuckAt < 0.0 && steering.Unstucks() > 0)
                run.FirstUnstuckAt = now;
            if (steering.Arrived())
            {
                run.Arrived = true;
                run.ArrivedAt = now;
                break;
            }
            walker.Step(stick, dt);
        }
        return run;
    }
}

TEST(NavSteering, FollowsTheMeshAroundAnObstacleToTheGoal)
{
    Engine::NavigationWorld navigation;
    std::string error;
    ASSERT_TRUE(navigation.SetNavMesh(BuildOrFail(FloorWithBlock()), &error)) << error;
    NavSteering steering;
    steering.SetNavigation(&navigation);
    Walker walker{glm::vec3(0.0f, 0.0f, -8.0f)};
    steering.SetGoal(glm::vec3(0.0f, 0.0f, 8.0f), 0.3f);

    WalkResult run = Walk(steering, walker, 10.0);
    ASSERT_TRUE(run.Arrived) << "stopped at " << walker.Position.x << ", " << walker.Position.z;
    EXPECT_LT(run.ArrivedAt, 6.0);  // 16 m straight, a little more around the block
    EXPECT_GT(steering.Corners().size(), 2u) << "the path should bend around the block";
    EXPECT_EQ(steering.Unstucks(), 0);
    EXPECT_EQ(steering.Repaths(), 1);
}

// Without a path around it (no mesh), a body pushing into a wall is stuck: after two seconds
// without progress, and not before, it steps aside and plans again.
TEST(NavSteering, SidestepsAndReplansAfterTwoSecondsWithoutProgress)
{
    NavSteering steering;
    Walker walker{glm::vec3(0.0f, 0.0f, -8.0f)};
    steering.SetGoal(glm::vec3(0.0f, 0.0f, 8.0f), 0.3f);

    WalkResult run = Walk(steering, walker, 8.0);
    // 5.6 m to the block at 5 m/s, then two seconds against it.
    ASSERT_GE(run.FirstUnstuckAt, 0.0) << "never noticed being stuck";
    EXPECT_NEAR(run.FirstUnstuckAt, 5.6 / 5.0 + 2.0, 0.2);
    EXPECT_GE(steering.Repaths(), 2);
    EXPECT_GT(std::abs(walker.Position.x), 0.5f) << "the sidestep never moved the body";
}

TEST(NavSteering, StandsStillOnArrivalAndIgnoresASmallDrift)
{
    NavSteering steering;
    steering.SetGoal(glm::vec3(1.0f, 0.0f, 0.0f), 0.3f);
    EXPECT_NE(steering.Steer(glm::vec3(0.0f), 0.0), glm::vec2(0.0f));
    EXPECT_EQ(steering.Steer(glm::vec3(0.9f, 0.0f, 0.0f), 0.1), glm::vec2(0.0f));
    EXPECT_TRUE(steering.Arrived());
    // Pushed a little off the pad (a customer, a zombie): no walking back for that.
    EXPECT_EQ(steering.Steer(glm::vec3(0.55f, 0.0f, 0.0f), 0.2), glm::vec2(0.0f));
    // Pushed well off it: back to the pad, gently, so as not to overshoot.
    glm::vec2 back = steering.Steer(glm::vec3(0.0f, 0.0f, 0.0f), 0.3);
    EXPECT_GT(back.x, 0.0f);
    EXPECT_LE(glm::length(back), 1.0f);
    EXPECT_FALSE(steering.Arrived());
}
