#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/visuals/CameraShaker.h"
#include "game/visuals/SlowmoToggler.h"
#include "game/visuals/Spinner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    class VisualsFixture : public ::testing::Test
    {
    protected:
        VisualsFixture()
        {
            world.AddService(std::make_shared<Engine::TweenManager>());
            world.CreateScene("Level", "", 1);
            cameraObject = world.CreateGameObject("Camera");
            cameraObject->GetTransform().SetPosition({0, 10, -10});
            camera = cameraObject->AddComponent<Engine::Camera>();
            shaker = cameraObject->AddComponent<CameraShaker>();
        }
        void Run(float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                world.Step(1.0f / 60.0f);
        }
        // The x and y of amount move the camera, while z sets the swing of the field of view.
        std::shared_ptr<CameraShakePreset> Preset(glm::vec3 amount, float duration)
        {
            auto preset = std::make_shared<CameraShakePreset>();
            preset->amount = amount;
            preset->duration = duration;
            return preset;
        }

        Engine::World world{17};
        Engine::GameObject* cameraObject = nullptr;
        Engine::Camera* camera = nullptr;
        CameraShaker* shaker = nullptr;
    };
}

TEST_F(VisualsFixture, ShakeMovesTheCameraThenPutsEverythingBack)
{
    const glm::vec3 rest = cameraObject->GetTransform().Position();
    const float fov = camera->FieldOfView;
    shaker->Shake(Preset({1, 1, 5}, 1.0f));
    float furthest = 0.0f, fovSwing = 0.0f;
    // A shake can pass back through rest, so the largest swing over 40 frames (0.67 seconds) is
    // kept instead of a single reading.
    for (int i = 0; i < 40; ++i)
    {
        Run(1.0f / 60.0f);
        furthest = std::max(furthest, glm::length(cameraObject->GetTransform().Position() - rest));
        fovSwing = std::max(fovSwing, std::abs(camera->FieldOfView - fov));
    }
    EXPECT_GT(furthest, 0.01f);
    EXPECT_GT(fovSwing, 0.01f);
    // About 1.17 seconds have run after this, which is past the duration of 1.
    Run(0.5f);
    EXPECT_FALSE(shaker->Shaking());
    glm::vec3 after = cameraObject->GetTransform().Position();
    EXPECT_NEAR(after.x, rest.x, 1e-4f);
    EXPECT_NEAR(after.y, rest.y, 1e-4f);
    EXPECT_NEAR(after.z, rest.z, 1e-4f);
    EXPECT_NEAR(camera->FieldOfView, fov, 1e-4f);
}

TEST_F(VisualsFixture, ANewShakeUndoesTheRunningOneAndStartsFull)
{
    const glm::vec3 rest = cameraObject->GetTransform().Position();
    shaker->Shake(Preset({2, 2, 0}, 1.0f));
    Run(0.2f);
    glm::vec3 offset = shaker->Offset();
    EXPECT_GT(glm::length(offset), 0.0f);
    shaker->Shake(Preset({0.5f, 0.5f, 0}, 2.0f));
    glm::vec3 now = cameraObject->GetTransform().Position();
    // No frame has run since the second call, so Shake() itself must take the old offset out. Left
    // in, it could shift the place the camera comes back to.
    EXPECT_NEAR(glm::length(now - rest), 0.0f, 1e-4f);  // the old offsets are gone at once
    EXPECT_EQ(shaker->Offset(), glm::vec3(0.0f));
    // The first shake had 0.8 seconds left, so one still running after 1.5 shows that the new
    // duration replaced it.
    Run(1.5f);
    EXPECT_TRUE(shaker->Shaking());  // the new one runs its full two seconds
}

TEST_F(VisualsFixture, NoFieldOfViewAmountLeavesTheFieldOfViewAlone)
{
    const float fov = camera->FieldOfView;
    shaker->Shake(Preset({1, 1, 0}, 0.5f));
    for (int i = 0; i < 30; ++i)
    {
        Run(1.0f / 60.0f);
        // Checked on each of the 30 frames, because a single look at the end would miss a swing
        // that had been put back.
        EXPECT_FLOAT_EQ(camera->FieldOfView, fov);
    }
}

TEST_F(VisualsFixture, SpinnerTurnsHalfARevolutionPerSecondFromAStartOfItsOwn)
{
    // Placing spinners leaves the game's random stream where it was, so seeded play stays the same.
    world.GetRandom().Seed(7);
    const float expected = world.GetRandom().Value();
    world.GetRandom().Seed(7);
    Engine::GameObject* object = world.CreateGameObject("Spinner");
    object->GetTransform().SetPosition({2.0f, 1.7f, -3.0f});
    auto* spinner = object->AddComponent<Spinner>();
    EXPECT_FLOAT_EQ(world.GetRandom().Value(), expected);

    spinner->Speed = 0.5f;
    float start = spinner->Angle();
    Run(1.0f);
    EXPECT_NEAR(spinner->Angle() - start, 180.0f, 1.0f);
    spinner->GetGameObject().SetActive(false);
    spinner->GetGameObject().SetActive(true);
    EXPECT_GT(std::abs(spinner->Angle() - start), 10.0f) << "a fresh start on activation";
    // Clockwise from above: the forward axis heads towards -x first.
    auto* fresh = world.CreateGameObject("Fresh")->AddComponent<Spinner>();
    fresh->Speed = 0.25f;
    Run(1.0f / 60.0f);
    float before = fresh->Angle();
    Run(0.1f);
    EXPECT_GT(fresh->Angle(), before);
}

// Coins side by side on the pads and far out on the map start at angles of their own, all in range.
TEST(SpinnerStart, DiffersFromPlaceToPlaceAndStaysInRange)
{
    const glm::vec3 places[] = {{0, 0, 0},           {0.5f, 1.7f, 0},         {-0.5f, 1.7f, 0},
                                {4.5f, 1.7f, -3.5f}, {-250.0f, 2.4f, 900.0f}, {1e4f, 0, -1e4f}};
    std::vector<float> starts;
    for (const glm::vec3& at : places)
        for (int activation : {0, 1, 2, 1000})
        {
            const float angle = Spinner::StartAngle(at, activation);
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
            EXPECT_FLOAT_EQ(angle, Spinner::StartAngle(at, activation)) << "the same place and count, the same start";
            if (activation == 0)
                starts.push_back(angle);
        }
    for (size_t a = 0; a < starts.size(); ++a)
        for (size_t b = a + 1; b < starts.size(); ++b)
            EXPECT_NE(starts[a], starts[b]) << a << " and " << b;
}

TEST_F(VisualsFixture, SlowMotionSlowsGameTimeButNotRealTime)
{
    auto* toggler = world.CreateGameObject("Slowmo")->AddComponent<SlowmoToggler>();
    bool gameWaitDone = false, realWaitDone = false;
    toggler->Slowmo(true);
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 0.25f);
    // Both waits last 1 second, but this one is counted in game time and the next in real time.
    CoroutineTemplate::WaitAndDoCoroutine(toggler, 1.0f, [&] { gameWaitDone = true; });
    CoroutineTemplate::WaitAndDoCoroutineUnscaled(toggler, 1.0f, [&] { realWaitDone = true; });
    float value = 0.0f;
    Engine::Tweens::Value(0, 1, 1.0f, [&](float v) { value = v; })->SetEase(Engine::Ease::Linear);
    // 66 steps make 1.1 real seconds but 1.1 * 0.25 = 0.275 of game time. The linear tween from 0
    // to 1 shows that number directly, so it follows game time.
    Run(1.1f);
    EXPECT_TRUE(realWaitDone);
    EXPECT_FALSE(gameWaitDone);
    EXPECT_NEAR(value, 0.27f, 0.03f);
    toggler->Slowmo(false);
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);
    // Game time reaches 0.275 + 1 = 1.275 at normal speed, so the wait of 1 second is over.
    Run(1.0f);
    EXPECT_TRUE(gameWaitDone);
}
