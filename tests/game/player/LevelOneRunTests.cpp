#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/StealthController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/visuals/CameraShaker.h"

#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace
{
    PlayerController* FindPlayer(Engine::World& world)
    {
        for (int i = 0; i < world.SceneCount(); ++i)
            for (Engine::GameObject* root : world.GetSceneAt(i)->RootObjects())
                if (auto* player = root->GetComponentInChildren<PlayerController>())
                    return player;
        return nullptr;
    }
}

// The shipped first level, steered with the stick as a player would: out of the base through the
// gate, into tall grass, and back.
TEST(LevelOneRun, TheCharacterRunsIntoTheHuntZoneHidesInGrassAndComesBack)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(5, &error)) << error;
    Engine::Runtime& runtime = game.Runtime();
    auto run = [&](float seconds) { game.Run(seconds); };
    run(2.5f);
    PlayerController* player = FindPlayer(runtime.GetWorld());
    ASSERT_NE(player, nullptr) << "level 1 has no player";
    Engine::Transform& body = player->GetTransform();
    EXPECT_EQ(player->CurrentZone(), Zone::Cafe);
    const glm::vec3 start = body.Position();

    Engine::Input& input = runtime.GetInput();
    input.SetStick({0.0f, 1.0f});
    run(3.0f);
    EXPECT_GT(body.Position().z, start.z + 10.0f);
    EXPECT_EQ(player->CurrentZone(), Zone::Hunt);
    Engine::Animator* animator = player->GetGameObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentStateName(0), "Run");

    // Toward the patch of grass on the left of the hunt zone.
    glm::vec3 grass(-7.0f, 0.0f, 20.0f);
    bool hidden = false;
    for (int i = 0; i < 300 && !hidden; ++i)
    {
        glm::vec3 to = grass - body.Position();
        to.y = 0.0f;
        glm::vec2 stick = glm::length(to) > 0.01f ? glm::normalize(glm::vec2(to.x, to.z)) : glm::vec2(0.0f);
        input.SetStick(stick);
        runtime.Frame(1.0f / 60.0f);
        hidden = player->StealthController()->IsHidden();
    }
    EXPECT_TRUE(hidden) << "never hidden on the way to the grass; stopped at " << body.Position().x << ", " << body.Position().z;

    input.SetStick({0.0f, 0.0f});
    int shots = 0;
    Engine::Subscription countShots(player->HunterController()->OnShot, [&shots](glm::vec3) { ++shots; });
    run(0.4f);
    EXPECT_EQ(animator->CurrentStateName(0), "Crouch");  // the kit's bones play the crouch in cover
    const glm::vec3 stopped = body.Position();
    const int shotsBefore = shots;
    run(0.5f);
    // Released: stands still at once (a shot at a zombie in range kicks it back a little).
    EXPECT_LT(glm::length(body.Position() - stopped), shots == shotsBefore ? 0.01f : 0.5f);

    // A bite shakes the camera and costs a point of health.
    ASSERT_NE(CameraShaker::InstanceOrNull(), nullptr);
    player->TakeDamage(1);
    EXPECT_TRUE(CameraShaker::InstanceOrNull()->Shaking());
    EXPECT_EQ(player->HealthController()->CurrentHealth(), player->HealthController()->MaxHealth() - 1);

    // Back to the gate in the middle of the border, then straight home through it.
    for (int i = 0; i < 300 && std::abs(body.Position().x) > 0.3f; ++i)
    {
        glm::vec3 to = glm::vec3(0.0f, 0.0f, 13.0f) - body.Position();
        input.SetStick(glm::normalize(glm::vec2(to.x, to.z)));
        runtime.Frame(1.0f / 60.0f);
    }
    input.SetStick({0.0f, -1.0f});
    run(5.0f);
    EXPECT_EQ(player->CurrentZone(), Zone::Cafe);
    EXPECT_FALSE(player->StealthController()->IsHidden());
    EXPECT_EQ(player->HealthController()->CurrentHealth(), player->HealthController()->MaxHealth());  // healed in the base
}

// Nothing holds the character to the ground (no gravity, the ground ignored), so whatever it
// rubs against must not shift it up or down: sunk below the zone borders it would stay in the
// base's zone for good.
TEST(LevelOneRun, PressingIntoASlopeLeavesTheCharacterAtGroundLevelAndTheBordersStillWork)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(5, &error)) << error;
    Engine::Runtime& runtime = game.Runtime();
    game.Run(2.5f);
    PlayerController* player = FindPlayer(runtime.GetWorld());
    ASSERT_NE(player, nullptr) << "level 1 has no player";
    Engine::Transform& body = player->GetTransform();
    const glm::vec3 start = body.Position();

    // A fixed wedge just ahead whose face leans down toward the character.
    Engine::GameObject* wedge = runtime.GetWorld().CreateGameObject("Wedge");
    wedge->GetTransform().SetPosition(start + glm::vec3(0.0f, 1.0f, 1.5f));
    wedge->GetTransform().SetRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    wedge->AddComponent<Engine::BoxCollider>()->SetSize({3.0f, 3.0f, 1.0f});
    wedge->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);

    Engine::Input& input = runtime.GetInput();
    input.SetStick({0.0f, 1.0f});
    game.Run(1.5f);
    EXPECT_LT(body.Position().z, start.z + 1.5f) << "never reached the wedge";
    EXPECT_NEAR(body.Position().y, start.y, 1e-3f);

    runtime.GetWorld().Destroy(wedge);
    game.Run(3.0f);
    EXPECT_GT(body.Position().z, start.z + 10.0f);
    EXPECT_NEAR(body.Position().y, start.y, 1e-3f);
    EXPECT_EQ(player->CurrentZone(), Zone::Hunt);
}
