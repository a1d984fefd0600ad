/*
 * Simulates a Rope and JiggleChains at 60 steps a second and checks where their points and bones
 * end up. Each test builds its own World, moves or bends objects between steps, and reads
 * positions back after the step. The rope must follow its anchors exactly while its middle hangs
 * free. The chains must swing away from their rest pose under movement or gravity, and come to
 * rest near it when left alone.
 */
#include "engine/animation/JiggleChain.h"
#include "engine/animation/Rope.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
    constexpr float Frame = 1.0f / 60.0f;
}

TEST(Rope, StaysPinnedToMovingEndsAndNearItsLength)
{
    World world;
    GameObject* left = world.CreateGameObject("Left");
    GameObject* right = world.CreateGameObject("Right");
    right->GetTransform().SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    Rope* rope = world.CreateGameObject("Rope")->AddComponent<Rope>();
    rope->SetLength(4.0f);
    rope->SetSegments(16);
    rope->SetAnchors(left, right);
    // Sixteen segments have seventeen points, both ends included. Fatal, since the test indexes
    // into the points later.
    ASSERT_EQ(rope->Points().size(), 17u);

    for (int frame = 0; frame < 240; ++frame)
    {
        // Both ends wander, staying closer together than the rope is long.
        const float t = static_cast<float>(frame) * Frame;
        // The ends stay under 3.4 apart against a length of 4, so the rope is slack in this loop.
        left->GetTransform().SetPosition(glm::vec3(0.3f * std::sin(t * 2.0f), 0.2f * std::cos(t * 3.0f), 0.0f));
        right->GetTransform().SetPosition(glm::vec3(3.0f, 0.3f * std::sin(t), 0.2f * std::sin(t * 4.0f)));
        world.Step(Frame);
        // Exact equality: the end points must take the anchors' positions of this same frame, not
        // come close to them through the simulation.
        ASSERT_EQ(rope->Points().front(), left->GetTransform().Position());
        ASSERT_EQ(rope->Points().back(), right->GetTransform().Position());
    }
    EXPECT_NEAR(rope->CurrentLength(), 4.0f, 0.2f);
    // Slack rope sags below its ends.
    EXPECT_LT(rope->Points()[8].y, -0.5f);

    // Pulled apart past its length, the ends still win.
    right->GetTransform().SetPosition(glm::vec3(6.0f, 0.0f, 0.0f));
    for (int frame = 0; frame < 30; ++frame)
        world.Step(Frame);
    // The right anchor is now about 6 from the left one, more than the rope's 4. The end point
    // must stay on it, so the rope stretches.
    EXPECT_EQ(rope->Points().back(), glm::vec3(6.0f, 0.0f, 0.0f));
    // A line through points is as short as the distance between its ends only when it is straight,
    // which is how this tells a taut rope.
    EXPECT_NEAR(rope->CurrentLength(), glm::distance(rope->Points().front(), rope->Points().back()), 0.05f) << "not pulled taut";
}

TEST(Rope, MissingAnchorIsReportedOnce)
{
    Log::SetEcho(false);
    Log::ClearEntries();
    World world;
    GameObject* left = world.CreateGameObject("Left");
    GameObject* right = world.CreateGameObject("Right");
    Rope* rope = world.CreateGameObject("Loose")->AddComponent<Rope>();
    rope->SetAnchors(left, right);
    // The anchor goes away after it was set, so the rope has to notice that during its steps; five
    // frames must still leave only one log entry.
    world.Destroy(right);
    for (int frame = 0; frame < 5; ++frame)
        world.Step(Frame);
    EXPECT_EQ(Log::CountContaining("Rope on 'Loose': needs both a start and an end"), 1);
}

TEST(JiggleChain, LagsBehindAMoveThenSettlesBackToRest)
{
    World world;
    GameObject* body = world.CreateGameObject("Body");
    GameObject* previous = body;
    std::vector<GameObject*> tail;
    for (int i = 0; i < 4; ++i)
    {
        GameObject* bone = world.CreateGameObject("Tail" + std::to_string(i));
        bone->GetTransform().SetParent(&previous->GetTransform(), false);
        // The first bone sits on the body and each later one 0.5 behind its parent, which puts the
        // resting tip 1.5 behind the body.
        bone->GetTransform().SetLocalPosition(i == 0 ? glm::vec3(0.0f) : glm::vec3(0.0f, 0.0f, -0.5f));
        tail.push_back(bone);
        previous = bone;
    }
    // Added once the bones are parented, because the chain has to find all four below its own
    // object.
    JiggleChain* chain = tail[0]->AddComponent<JiggleChain>();
    ASSERT_EQ(chain->BoneCount(), 4u);
    // Measured in the body's space, so the body's own movement cancels out and a tail that moved
    // rigidly would show no lag at all.
    const glm::vec3 restTip = body->GetTransform().InverseTransformPoint(tail[3]->GetTransform().Position());

    float lag = 0.0f;
    for (int frame = 0; frame < 300; ++frame)
    {
        // Dash sideways for a quarter second, then stand still.
        if (frame < 15)
            body->GetTransform().Translate(glm::vec3(0.15f, 0.0f, 0.0f));
        // The dash covers 15 * 0.15 = 2.25 units; the remaining 285 frames give the tail 4.75 s to
        // settle.
        world.Step(Frame);
        const glm::vec3 tip = body->GetTransform().InverseTransformPoint(tail[3]->GetTransform().Position());
        lag = std::max(lag, glm::distance(tip, restTip));
        // Bones swing; they never stretch.
        EXPECT_NEAR(glm::distance(tail[2]->GetTransform().Position(), tail[3]->GetTransform().Position()), 0.5f, 1e-3f);
    }
    EXPECT_GT(lag, 0.2f) << "the tail moved rigidly with the body";
    const glm::vec3 settled = body->GetTransform().InverseTransformPoint(tail[3]->GetTransform().Position());
    EXPECT_LT(glm::distance(settled, restTip), 0.02f);
}

TEST(JiggleChain, RebuildTakesTheCurrentPoseAsRest)
{
    World world;
    GameObject* root = world.CreateGameObject("Root");
    GameObject* tip = world.CreateGameObject("Tip");
    tip->GetTransform().SetParent(&root->GetTransform(), false);
    tip->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -1.0f));
    JiggleChain* chain = root->AddComponent<JiggleChain>();
    chain->Gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    for (int frame = 0; frame < 300; ++frame)
        world.Step(Frame);
    // Gravity against the spring: the tip hangs lower than its rest pose.
    const float sag = tip->GetTransform().Position().y;
    // Without gravity the tip would rest at y = 0, level with the root.
    EXPECT_LT(sag, -0.05f);

    // Bend the tail upwards and make that the rest pose; the sag is measured from there now.
    chain->Gravity = glm::vec3(0.0f);
    // Replaces the root's whole rotation, so the sag is gone from it. The tip, one unit behind,
    // rises to sin(30) = 0.5. This has to come before Rebuild, which takes the pose it finds.
    root->GetTransform().SetLocalEulerAngles(glm::vec3(30.0f, 0.0f, 0.0f));  // tip up
    chain->Rebuild();
    const glm::vec3 bent = tip->GetTransform().Position();
    for (int frame = 0; frame < 300; ++frame)
        world.Step(Frame);
    // With no gravity left only the spring acts; had the old rest pose been kept, it would pull
    // the tip back down towards y = 0.
    EXPECT_LT(glm::distance(tip->GetTransform().Position(), bent), 0.02f);
    // Makes sure the bend did lift the tip, so that staying put means holding the new pose.
    EXPECT_GT(bent.y, 0.3f);
}
