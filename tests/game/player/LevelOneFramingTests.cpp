#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/level/SceneController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/RespawnNoticeUI.h"
#include "game/production/NewWorkerScene.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
    struct Landmark
    {
        std::string name;
        glm::vec3 position;
    };

    // Every pad of the base (the locked machines' pads too, which appear where they stand), the
    // counter and the gate.
    std::vector<Landmark> BaseLandmarks(Engine::World& world)
    {
        std::vector<Landmark> marks;
        for (int i = 0; i < world.SceneCount(); ++i)
            for (Engine::GameObject* root : world.GetSceneAt(i)->RootObjects())
                for (DelayedTrigger* pad : root->GetComponentsInChildren<DelayedTrigger>(true))
                    marks.push_back({pad->GetGameObject().Name(), pad->GetTransform().Position()});
        for (const char* name : {"CollectorPlayerPad", "DeliveryZone", "MoneyZone", "Gate"})
            if (Engine::GameObject* object = world.Find(name))
                marks.push_back({name, object->GetTransform().Position()});
        return marks;
    }

    void ExpectFramed(Engine::World& world, int width, int height, const std::string& when)
    {
        Engine::Camera* camera = Engine::Camera::Main(world);
        ASSERT_NE(camera, nullptr);
        const std::vector<Landmark> marks = BaseLandmarks(world);
        Engine::Rect ring;
        if (Engine::GameObject* stick = world.Find("Joystick"))
        {
            Engine::UiLayout layout;
            layout.Build(world);
            if (const Engine::UiLayoutEntry* entry = layout.Find(stick))
                ring = entry->ScreenArea;
        }
        ASSERT_GE(marks.size(), 16u) << "pads, counter and gate found";
        for (const Landmark& mark : marks)
        {
            const glm::vec3 screen = camera->WorldToScreenPoint(mark.position, width, height);
            EXPECT_GT(screen.z, 0.0f) << mark.name << " " << when;
            EXPECT_GT(screen.x, 0.03f * width) << mark.name << " " << when;
            EXPECT_LT(screen.x, 0.97f * width) << mark.name << " " << when;
            // Clear of the coin counter at the top and of the joystick's ring at the bottom.
            EXPECT_GT(screen.y, 0.1f * height) << mark.name << " " << when;
            EXPECT_LT(screen.y, 0.75f * height) << mark.name << " " << when;
            // In a landscape window the ring takes a good part of the screen's height: no pad
            // under it either.
            EXPECT_FALSE(ring.Size().x > 0.0f && screen.x > ring.Min.x && screen.x < ring.Max.x && screen.y > ring.Min.y &&
                         screen.y < ring.Max.y)
                << mark.name << " at (" << screen.x << ", " << screen.y << ") is under the joystick, " << when;
        }
    }

    // The guide's plate at the top of the screen covers no pad, the first machine's pay pad it
    // points at included: each pad's floor square, projected, stays clear of the plate's rect.
    void ExpectPlateClearOfPads(Engine::World& world, int width, int height, const std::string& when)
    {
        Engine::Camera* camera = Engine::Camera::Main(world);
        Engine::GameObject* plateObject = world.Find("TutorialText");
        ASSERT_TRUE(camera != nullptr && plateObject != nullptr);
        ASSERT_TRUE(plateObject->ActiveInHierarchy()) << "the guide shows at the start, " << when;
        Engine::Rect plate = plateObject->GetComponent<Engine::RectTransform>()->ScreenRect();
        // Room for the plate's bob.
        plate.Min.y -= 8.0f;
        plate.Max.y += 8.0f;
        int pads = 0;
        for (int i = 0; i < world.SceneCount(); ++i)
            for (Engine::GameObject* root : world.GetSceneAt(i)->RootObjects())
                for (DelayedTrigger* pad : root->GetComponentsInChildren<DelayedTrigger>(true))
                {
                    glm::vec3 half{0.9f, 0.0f, 0.9f};
                    if (auto* box = pad->GetGameObject().GetComponent<Engine::BoxCollider>())
                        half = {0.5f * box->Size().x, 0.0f, 0.5f * box->Size().z};
                    const glm::vec3 at = pad->GetTransform().Position();
                    Engine::Rect area{glm::vec2(1e9f), glm::vec2(-1e9f)};
                    for (glm::vec3 corner : {glm::vec3{-1, 0, -1}, glm::vec3{1, 0, -1}, glm::vec3{-1, 0, 1}, glm::vec3{1, 0, 1}})
                    {
                        const glm::vec3 screen = camera->WorldToScreenPoint(at + corner * half, width, height);
                        area.Min = glm::min(area.Min, glm::vec2(screen));
                        area.Max = glm::max(area.Max, glm::vec2(screen));
                    }
                    ++pads;
                    const bool overlap =
                        area.Min.x < plate.Max.x && plate.Min.x < area.Max.x && area.Min.y < plate.Max.y && plate.Min.y < area.Max.y;
                    EXPECT_FALSE(overlap) << pad->GetGameObject().Name() << " (" << area.Min.x << ", " << area.Min.y << ")-(" << area.Max.x
                                          << ", " << area.Max.y << ") is under the guide's plate (" << plate.Min.x << ", " << plate.Min.y
                                          << ")-(" << plate.Max.x << ", " << plate.Max.y << "), " << when;
                }
        EXPECT_GE(pads, 10) << when;
    }
}

// The base's framing on a phone, a square window and a landscape one: at the start every pad,
// the counter and the gate are on screen, and the camera comes back to that framing after a
// death in the hunt zone, which the HUD announces with a countdown to the revival. The guide's
// plate sits where it covers none of the pads.
TEST(LevelOneFraming, EveryPadTheCounterAndTheGateAreOnScreenInEachShapeAndAgainAfterADeath)
{
    struct Shape
    {
        int width;
        int height;
    };
    for (Shape shape : {Shape{540, 960}, Shape{1080, 1080}, Shape{1280, 800}})
    {
        const std::string when = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(when);
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(4, &error)) << error;
        game.Runtime().GetInput().SetScreenSize(shape.width, shape.height);
        game.Run(2.5f);
        ExpectFramed(game.World(), shape.width, shape.height, "at the start, " + when);
        ExpectPlateClearOfPads(game.World(), shape.width, shape.height, "at the start, " + when);

        // Out into the hunt zone, killed there, revived in the base.
        SceneController* level = SceneController::InstanceOrNull();
        ASSERT_NE(level, nullptr);
        PlayerController* player = level->Player();
        Engine::Input& input = game.Runtime().GetInput();
        input.SetStick({0.0f, 1.0f});
        for (int i = 0; i < 60 * 6 && player->CurrentZone() != Zone::Hunt; ++i)
            game.Frame();
        input.SetStick({0.0f, 0.0f});
        ASSERT_EQ(player->CurrentZone(), Zone::Hunt);
        game.Run(1.5f);
        PlayerHealthController* health = player->HealthController();
        for (int i = 0; i < 60 * 10 && health->IsAlive(); ++i)
        {
            if (!health->IsImmortal())
                health->TakeDamage(health->MaxHealth());
            game.Frame();
        }
        ASSERT_FALSE(health->IsAlive());
        // While down the HUD says so and counts the seconds to the revival.
        Engine::GameObject* noticeObject = game.World().Find("RespawnNotice");
        ASSERT_NE(noticeObject, nullptr);
        RespawnNoticeUI* notice = noticeObject->GetComponent<RespawnNoticeUI>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->IsShown());
        const int firstSeconds = notice->ShownSeconds();
        EXPECT_EQ(firstSeconds, static_cast<int>(std::ceil(health->RespawnDuration())));
        game.Run(1.1f);
        EXPECT_EQ(notice->ShownSeconds(), firstSeconds - 1);
        game.Run(health->RespawnDuration() + 1.5f);
        ASSERT_TRUE(health->IsAlive());
        EXPECT_FALSE(notice->IsShown());
        ExpectFramed(game.World(), shape.width, shape.height, "after a death, " + when);
    }
}

// Buying the first machine shows its worker inside the pop-up's picture frame, on its own
// backdrop, with the scene still around it and the "好的" button clear of the joystick.
TEST(LevelOneFraming, TheNewLevelShowcaseFramesItsWorkerAndKeepsTheButtonOffTheJoystick)
{
    struct Shape
    {
        int width;
        int height;
    };
    for (Shape shape : {Shape{540, 960}, Shape{1280, 800}})
    {
        const std::string when = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(when);
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(6, &error)) << error;
        game.Runtime().GetInput().SetScreenSize(shape.width, shape.height);
        game.Run(2.0f);
        Engine::World& world = game.World();
        Engine::GameObject* pad = world.Find("ExtractorPayPad");
        Engine::GameObject* stage = world.Find("NewWorkerStage");
        ASSERT_TRUE(pad != nullptr && stage != nullptr);
        NewWorkerScene* showcase = stage->GetComponent<NewWorkerScene>();
        SceneController* level = SceneController::InstanceOrNull();
        level->Player()->GetTransform().SetPosition(pad->GetTransform().Position());
        for (int i = 0; i < 60 * 8 && showcase->SpawnedWorker() == nullptr; ++i)
            game.Frame();
        ASSERT_NE(showcase->SpawnedWorker(), nullptr) << "the purchase brought the showcase";
        game.Run(1.0f);  // the pop-up has scaled in

        Engine::GameObject* windowObject = world.Find("NewLevelWindow");
        Engine::GameObject* okObject = world.Find("NewLevelOk");
        Engine::GameObject* stickObject = world.Find("Joystick");
        ASSERT_TRUE(windowObject != nullptr && okObject != nullptr);
        const Engine::Rect window = windowObject->GetComponent<Engine::RectTransform>()->ScreenRect();
        Engine::Camera* camera = Engine::Camera::Main(world);
        Engine::Transform& holder = showcase->SpawnedWorker()->GetTransform().Parent()->GetGameObject().GetTransform();
        const float height = 1.8f * holder.LocalScale().y;
        for (glm::vec3 point : {holder.Position(), holder.Position() + camera->GetTransform().Up() * height})
        {
            const glm::vec3 screen = camera->WorldToScreenPoint(point, shape.width, shape.height);
            EXPECT_TRUE(window.Contains({screen.x, screen.y})) << "the worker stands inside the frame";
        }
        EXPECT_LT(window.Size().x * window.Size().y, 0.5f * static_cast<float>(shape.width * shape.height))
            << "the frame leaves most of the scene in view";
        if (stickObject != nullptr)
        {
            const Engine::Rect ok = okObject->GetComponent<Engine::RectTransform>()->ScreenRect();
            const Engine::Rect stick = stickObject->GetComponent<Engine::RectTransform>()->ScreenRect();
            const bool overlap = ok.Min.x < stick.Max.x && stick.Min.x < ok.Max.x && ok.Min.y < stick.Max.y && stick.Min.y < ok.Max.y;
            EXPECT_FALSE(overlap) << "the button is clear of the joystick";
        }
    }
}

// The camera rests while the character works the base, but one who walks off its edge, to either
// side or below, is followed and stays on screen.
TEST(LevelOneFraming, ACharacterWalkingOffTheBaseStaysOnScreen)
{
    struct Walk
    {
        const char* where;
        glm::vec2 stick;
    };
    for (Walk walk : {Walk{"east", {1, 0}}, Walk{"west", {-1, 0}}, Walk{"south", {0, -1}}})
    {
        SCOPED_TRACE(walk.where);
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(8, &error)) << error;
        game.Run(2.0f);
        PlayerController* player = SceneController::InstanceOrNull()->Player();
        game.Runtime().GetInput().SetStick(walk.stick);
        game.Run(4.0f);
        game.Runtime().GetInput().SetStick({0, 0});
        game.Run(1.0f);
        const glm::vec3 at = player->GetTransform().Position();
        EXPECT_GT(glm::length(glm::vec2(at.x, at.z + 1.0f)), 7.0f) << "the walk left the base";
        const glm::vec3 screen = Engine::Camera::Main(game.World())->WorldToScreenPoint(at, 540, 960);
        EXPECT_GT(screen.x, 0.05f * 540);
        EXPECT_LT(screen.x, 0.95f * 540);
        EXPECT_GT(screen.y, 0.05f * 960);
        EXPECT_LT(screen.y, 0.95f * 960);
    }
}
