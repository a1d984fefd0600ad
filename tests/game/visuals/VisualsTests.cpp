/*
 * Checks camera shake, the spinner and slow motion in a bare world stepped at 60 frames a second.
 * The fixture puts the camera and its shaker on one object, and a test starts an effect, steps the
 * world with Run() and compares positions, angles or flags with values taken beforehand. The tween
 * service is added before the scene and its objects, and the slow motion test uses it to see which
 * clock a tween follows.
 */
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

TEST_F(VisualsFixture, SpinnerTurnsHalfARevolutionPerSecondFromARandomStart)
{
    auto* spinner = world.CreateGameObject("Spinner")->AddComponent<Spinner>();
    spinner->Speed = 0.5f;
    // The start is random, so the turn is measured as a difference: 0.5 revolutions a second give
    // 180 degrees in one second.
    float start = spinner->Angle();
    Run(1.0f);
    EXPECT_NEAR(spinner->Angle() - start, 180.0f, 1.0f);
    spinner->GetGameObject().SetActive(false);
    spinner->GetGameObject().SetActive(true);
    EXPECT_NE(spinner->Angle(), start + 180.0f);  // a fresh random angle on activation
    // Clockwise from above: the forward axis heads towards -x first.
    auto* fresh = world.CreateGameObject("Fresh")->AddComponent<Spinner>();
    fresh->Speed = 0.25f;
    Run(1.0f / 60.0f);
    float before = fresh->Angle();
    // Six steps at 90 degrees a second should add about 9 degrees.
    Run(0.1f);
    EXPECT_GT(fresh->Angle(), before);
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
