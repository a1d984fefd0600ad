#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/motion/DynamicTest.h"
#include "game/motion/springs/SpringFloatHandler.h"
#include "game/motion/springs/SpringQuaternionHandler.h"
#include "tests/core/ProjectFixture.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <fstream>
#include <string>

using Veltrix::ProceduralEasing::DynamicTest;

namespace
{
    class DynamicTestBench : public ProjectFixture, public ::testing::WithParamInterface<std::pair<const char*, int>>
    {
    protected:
        void StartBench(int mode)
        {
            StartProject({{"objects",
                           {{{"name", "Model"}},
                            {{"name", "Target"}},
                            {{"name", "Bench"},
                             {"components",
                              {{{"type", "DynamicTest"},
                                {"model", {{"ref", "Model"}}},
                                {"target", {{"ref", "Target"}}},
                                {"mode", mode},
                                {"movementDynamics", {{"preset", "data/dynamics/Smooth.json"}}},
                                {"rotationDynamics", {{"preset", "data/dynamics/Smooth.json"}}},
                                {"scaleDynamics", {{"preset", "data/dynamics/Springy.json"}}},
                                {"movementSpring", {{"frequency", 15}, {"damping", 0.35}}},
                                {"rotationSpring", {{"frequency", 15}, {"damping", 1.0}}},
                                {"scaleSpring", {{"frequency", 15}, {"damping", 0.35}}},
                                {"positionDistribution", 3}}}}}}}},
                         {{"data/dynamics/Smooth.json", Shipped("data/dynamics/Smooth.json")},
                          {"data/dynamics/Springy.json", Shipped("data/dynamics/Springy.json")}});
            Frame();
        }
        static nlohmann::json Shipped(const std::string& path)
        {
            std::ifstream in(std::string(BRAINSQUEEZE_ASSET_DIR) + "/" + path);
            return nlohmann::json::parse(in);
        }
        DynamicTest* Bench() { return Object("Bench")->GetComponent<DynamicTest>(); }
    };
}

// Each way of following (tweens, springs, the shipped dynamics presets) brings the model to
// where the key sent the target, turned and sized like it, within a few seconds.
TEST_P(DynamicTestBench, TheModelCatchesUpWithTheTargetTheKeyMoved)
{
    StartBench(GetParam().second);
    runtime->GetInput().PushKey("Space", true);
    Frame();
    runtime->GetInput().PushKey("Space", false);
    const Engine::Transform& target = Object("Target")->GetTransform();
    const Engine::Transform& model = Object("Model")->GetTransform();
    EXPECT_GT(glm::length(target.LocalPosition()), 0.0f) << "the key moved the target";
    EXPECT_LE(glm::length(target.LocalPosition()), 3.0f + 1e-4f);
    Run(4.0f);
    EXPECT_LT(glm::distance(model.LocalPosition(), target.LocalPosition()), 0.05f);
    EXPECT_LT(glm::distance(model.LocalScale(), target.LocalScale()), 0.05f);
    EXPECT_GT(std::abs(glm::dot(model.Rotation(), target.Rotation())), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Modes, DynamicTestBench,
                         ::testing::Values(std::make_pair("Tween", 0), std::make_pair("Spring", 1), std::make_pair("Dynamic", 2)),
                         [](const ::testing::TestParamInfo<std::pair<const char*, int>>& info) { return std::string(info.param.first); });

// The holders step their own value toward the goal; a spring without frequency never moves, and
// a quaternion is stepped as four plain numbers toward the same components of its goal.
TEST(SpringHandlers, StepTheirValueTowardTheGoalAndStandStillWithoutFrequency)
{
    Engine::Time time;
    time.BeginFrame(1.0f / 60.0f);
    Veltrix::ProceduralEasing::Springs::SpringFloatHandler still;
    still.frequency = 0.0f;
    still.Value = 1.0f;
    still.FrameStep(time);
    EXPECT_EQ(still.Value, 1.0f);

    Veltrix::ProceduralEasing::Springs::SpringQuaternionHandler turn;
    EXPECT_EQ(turn.Value, glm::quat(0, 0, 0, 0)) << "all four components start at zero";
    turn.damping = 1.0f;
    turn.GoalValue = glm::quat(1.0f, 0.5f, -0.5f, 0.25f);
    for (int i = 0; i < 60; ++i)
        turn.FrameStep(time);
    EXPECT_NEAR(turn.Value.w, 1.0f, 0.01f);
    EXPECT_NEAR(turn.Value.x, 0.5f, 0.01f);
    EXPECT_NEAR(turn.Value.y, -0.5f, 0.01f);
    EXPECT_NEAR(turn.Value.z, 0.25f, 0.01f);
}
