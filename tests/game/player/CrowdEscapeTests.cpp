#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/runtime/Runtime.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieManager.h"

#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <cmath>

// A crowd of chasers gathers round a character standing still in the hunt zone; holding the
// stick toward the base must get it out at about its free speed, never carried the other way.
TEST(CrowdEscape, EightChasersNeitherShoveTheCharacterNorHoldItBack)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(11, &error)) << error;
    game.Run(2.5f);
    SceneController* level = SceneController::InstanceOrNull();
    ASSERT_NE(level, nullptr);
    PlayerController* player = level->Player();
    ASSERT_NE(player, nullptr);
    Engine::Transform& body = player->GetTransform();
    Engine::Input& input = game.Runtime().GetInput();

    // Into the hunt zone; the last second of the run gives the free speed.
    input.SetStick({0.0f, 1.0f});
    game.Run(2.0f);
    const float fromZ = body.Position().z;
    game.Run(1.0f);
    const float freeSpeed = body.Position().z - fromZ;
    ASSERT_EQ(player->CurrentZone(), Zone::Hunt);
    ASSERT_GT(freeSpeed, 2.0f);
    input.SetStick({0.0f, 0.0f});
    game.Run(0.3f);

    // Eight zombies in a ring round it, and three seconds for them to close in.
    std::vector<Zombie*> zombies = level->ZombieManager()->Zombies();
    ASSERT_GE(zombies.size(), 8u);
    const glm::vec3 centre = body.Position();
    for (int i = 0; i < 8; ++i)
    {
        const float angle = 6.2831853f * static_cast<float>(i) / 8.0f;
        glm::vec3 at = centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 2.5f;
        zombies[static_cast<size_t>(i)]->GetGameObject().GetComponent<Engine::NavMeshAgent>()->Warp(at);
        zombies[static_cast<size_t>(i)]->Behaviour()->SwitchToHunting();
    }
    game.Run(3.0f);
    int close = 0;
    for (int i = 0; i < 8; ++i)
        close += glm::distance(zombies[static_cast<size_t>(i)]->GetTransform().Position(), body.Position()) < 2.0f ? 1 : 0;
    EXPECT_GE(close, 5) << "the crowd gathered";
    for (int i = 0; i < 8; ++i)
        EXPECT_GT(glm::distance(zombies[static_cast<size_t>(i)]->GetTransform().Position(), body.Position()), 0.8f)
            << "chasers stop at their reach";

    // Full stick toward the base.
    input.SetStick({0.0f, -1.0f});
    game.Run(0.5f);
    const float outFrom = body.Position().z;
    game.Run(1.0f);
    const float escape = outFrom - body.Position().z;
    EXPECT_GT(escape, 0.8f * freeSpeed) << "free speed " << freeSpeed;
}
