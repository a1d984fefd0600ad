// The decorative components no shipped scene places yet, each doing its job in a small world.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/visuals/IdleMover.h"
#include "game/visuals/ObjectRotateControl.h"
#include "game/visuals/Spliter.h"
#include "game/visuals/UIRoation.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A bare world with the tween service and a scene, both in place before a test creates its
    // objects.
    class DecorationTest : public ::testing::Test
    {
    protected:
        DecorationTest()
        {
            world.AddService(std::make_shared<Engine::TweenManager>());
            world.CreateScene("Level", "", 1);
        }
        // Rounds to the nearest whole number of frames, since plain truncation could lose one to
        // float error: 0.1 seconds gives 6 steps.
        void Run(float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                world.Step(1.0f / 60.0f);
        }
        // Degrees turned about axis from identity (0..360).
        static float AngleAbout(const glm::quat& rotation, const glm::vec3& axis)
        {
            // The reference must stand across the axis, because a vector along it would not move:
            // X serves for the Y axis, and Y serves for Z.
            glm::vec3 reference = std::abs(axis.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            glm::vec3 turned = rotation * reference;
            // The cross product gives the sine and the dot product the cosine, so atan2 yields a
            // signed angle of at most 180 degrees; axis must have unit length. A turn of 270 comes
            // out as -90 and is lifted back by 360.
            float angle = glm::degrees(std::atan2(glm::dot(glm::cross(reference, turned), axis), glm::dot(reference, turned)));
            return angle < 0.0f ? angle + 360.0f : angle;
        }

        Engine::World world{3};
    };
}

TEST_F(DecorationTest, SpliterLetsGoOfEveryChildAndKeepsWhereTheyStand)
{
    Engine::GameObject* group = world.CreateGameObject("Group");
    Engine::GameObject* divider = world.CreateGameObject("--- Level ---");
    divider->GetTransform().SetParent(&group->GetTransform(), false);
    divider->GetTransform().SetPosition({5, 0, 0});
    // Added while the divider has no children yet, so letting go has to happen in the step below
    // and not on adding.
    divider->AddComponent<Spliter>();
    Engine::GameObject* first = world.CreateGameObject("First");
    Engine::GameObject* second = world.CreateGameObject("Second");
    first->GetTransform().SetParent(&divider->GetTransform(), false);
    second->GetTransform().SetParent(&divider->GetTransform(), false);
    second->GetTransform().SetLocalPosition({1, 2, 3});
    Run(1.0f / 60.0f);
    EXPECT_EQ(divider->GetTransform().ChildCount(), 0u);
    // They land under the divider's own parent, where they stood.
    EXPECT_EQ(first->GetTransform().Parent(), &group->GetTransform());
    EXPECT_EQ(second->GetTransform().Parent(), &group->GetTransform());
    glm::vec3 at = second->GetTransform().Position();
    // The divider stood at x = 5 and the child 1 further, so 5 + 1 = 6 must survive the change of
    // parent.
    EXPECT_NEAR(at.x, 6.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 3.0f, 1e-4f);
}

TEST_F(DecorationTest, UIRoationTurnsSteadilyAboutForwardAndStopsWhenDisabled)
{
    Engine::GameObject* icon = world.CreateGameObject("Spinner");
    auto* rotation = icon->AddComponent<UIRoation>();
    // At 60 frames a second this is 1.5 degrees a frame, so the tolerance of 2 allows one frame of
    // slip. A turn the wrong way would read 270.
    Run(1.0f);
    // 90 degrees a second about Z, nothing else.
    EXPECT_NEAR(AngleAbout(icon->GetTransform().LocalRotation(), {0, 0, 1}), 90.0f, 2.0f);
    // A forward axis that stays put means there is no tilt about X or Y.
    glm::vec3 forward = icon->GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(AngleAbout(icon->GetTransform().LocalRotation(), {0, 0, 1}), 180.0f, 2.0f);
    rotation->SetEnabled(false);
    const glm::quat stopped = icon->GetTransform().LocalRotation();
    Run(0.5f);
    EXPECT_NEAR(glm::dot(stopped, icon->GetTransform().LocalRotation()), 1.0f, 1e-5f);
}

TEST_F(DecorationTest, IdleMoverBobsUpByItsAmplitudeAndBackForever)
{
    Engine::GameObject* coin = world.CreateGameObject("Coin");
    coin->GetTransform().SetPosition({0, 2, 0});
    auto* mover = coin->AddComponent<IdleMover>();
    Run(0.1f);
    EXPECT_FLOAT_EQ(coin->GetTransform().Position().y, 2.0f) << "not autonomous: it waits for its owner";
    mover->PlayIdle();
    // Both start at the opposite end of what they measure, so the motion itself has to bring them
    // to their expected values.
    float highest = 2.0f, lowest = 3.0f;
    // Up in a second, down the next, for three rounds.
    for (int frame = 0; frame < 360; ++frame)
    {
        Run(1.0f / 60.0f);
        float y = coin->GetTransform().Position().y;
        highest = std::max(highest, y);
        // The first round takes 120 frames. Skipping it means the low point comes from a return
        // and not from the start at 2.
        if (frame > 120)
            lowest = std::min(lowest, y);
    }
    EXPECT_NEAR(highest, 3.0f, 0.01f);
    EXPECT_NEAR(lowest, 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(coin->GetTransform().Position().x, 0.0f);
}

TEST_F(DecorationTest, ObjectRotateControlAddsAFullTurnEveryTwoSeconds)
{
    Engine::GameObject* fan = world.CreateGameObject("Fan");
    fan->AddComponent<ObjectRotateControl>();
    Run(0.5f);
    // A full turn in 2 seconds is 180 degrees a second: 0.5 seconds give 90 and 1.5 give 270.
    EXPECT_NEAR(AngleAbout(fan->GetTransform().LocalRotation(), {0, 1, 0}), 90.0f, 3.0f);
    Run(1.0f);
    EXPECT_NEAR(AngleAbout(fan->GetTransform().LocalRotation(), {0, 1, 0}), 270.0f, 3.0f);
    // Past the first loop it carries on from where it ended instead of snapping back.
    Run(1.0f);
    // 2.5 seconds make 450 degrees, which reads as 450 - 360 = 90.
    EXPECT_NEAR(AngleAbout(fan->GetTransform().LocalRotation(), {0, 1, 0}), 90.0f, 3.0f);
}
