#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/zombies/ConeOfSightRaycaster.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieManager.h"
#include "game/zombies/ZoneBounds.h"

#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <map>

// The shipped first level fills its hunt zone.
TEST(LevelOneZombies, StartsWithSixGreenFourBlueTwoYellowAndTheGiantWanderingInTheirZones)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(3, &error)) << error;
    Engine::Runtime& runtime = game.Runtime();
    for (int i = 0; i < 150; ++i)
        runtime.Frame(1.0f / 60.0f);
    SceneController* level = SceneController::InstanceOrNull();
    ASSERT_NE(level, nullptr);
    ZombieManager* manager = level->ZombieManager();
    ASSERT_NE(manager, nullptr);
    std::vector<Zombie*> zombies = manager->Zombies();
    ASSERT_EQ(zombies.size(), 13u);
    std::map<Taste, int> count;
    std::map<Taste, glm::vec3> first;
    for (size_t i = 0; i < zombies.size(); ++i)
    {
        EXPECT_EQ(zombies[i]->GetGameObject().Name(), "Zombie №" + std::to_string(i));
        ++count[zombies[i]->ZombieTaste()];
        EXPECT_EQ(zombies[i]->Behaviour()->CurrentBehaviourState(), ZombieBehaviour::BehaviourState::Idle);
        auto* cone = zombies[i]->GetGameObject().GetComponentInChildren<ConeOfSightRaycaster>();
        ASSERT_NE(cone, nullptr);
        ASSERT_NE(cone->ConeMaterial(), nullptr);
        EXPECT_EQ(cone->ConeMaterial()->GetShader(), ConeOfSightRaycaster::ConeShader());
    }
    EXPECT_EQ(count[Taste::Green], 6);
    EXPECT_EQ(count[Taste::Blue], 4);
    EXPECT_EQ(count[Taste::Yellow], 2);
    EXPECT_EQ(count[Taste::Giant], 1);
    EXPECT_EQ(zombies.back()->Level(), Zombie::giantLevel);

    // Ten seconds later every zombie is still inside its own zone's box (give or take its body).
    std::vector<glm::vec3> before;
    for (Zombie* zombie : zombies)
        before.push_back(zombie->GetTransform().Position());
    for (int i = 0; i < 600; ++i)
        runtime.Frame(1.0f / 60.0f);
    int moved = 0;
    for (size_t i = 0; i < zombies.size(); ++i)
    {
        glm::vec3 at = zombies[i]->GetTransform().Position();
        moved += glm::length(at - before[i]) > 0.5f ? 1 : 0;
    }
    EXPECT_GE(moved, 8) << "most zombies took a wander step in ten seconds";
    for (Zombie* zombie : zombies)
        EXPECT_NEAR(zombie->GetTransform().Position().y, 0.0f, 0.03f) << "feet on the ground, not in it";

    // Stepping right in front of one starts its chase.
    Zombie* zombie = zombies.front();
    glm::vec3 ahead = zombie->GetTransform().Position() + zombie->GetTransform().Forward() * 1.5f;
    level->Player()->GetTransform().SetPosition(ahead);
    for (int i = 0; i < 12; ++i)
        runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(zombie->Behaviour()->CurrentBehaviourState(), ZombieBehaviour::BehaviourState::Hunting);
}

namespace
{
    // Tutorial done, nothing bought: the gate opens for the empty-handed character and its hunter
    // may catch nothing, so every zombie that sees it chases it for as long as its zone allows.
    const char* NothingBoughtSave =
        R"({"Game":{"IsBasicTutorialComplete":{"Value":true},"IsGrassTutorialComplete":{"Value":true},)"
        R"("IsPurchaseTutorialComplete":{"Value":true},"IsUpgradeTutorialComplete":{"Value":true},"Level":{"Value":1},)"
        R"("Coins":{"Value":0}},"Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
        R"("UpgradeData":{"CurrentExtractorPrice":{"Value":0},"CurrentHunterPrice":{"Value":0},)"
        R"("CurrentAssistentPrice":{"Value":0},"UnlockedHunters":{"Value":0},"UnlockeSalers":{"Value":0},)"
        R"("PlayerData":{"PlayerSpeedLvl":{"Value":0},"PlayerStrengthLvl":{"Value":0}},)"
        R"("ExtractorsData":{"Extractors":[]},)"
        R"("CollectorData":{"Capacity":{"Value":0}},"HarpoonData":{"RopesAmount":{"Value":2},"Range":{"Value":0}},)"
        R"("NetData":{"Width":{"Value":0},"Range":{"Value":0},"Ammo":{"Value":0}}}})";

    // The base's paving ends at the border strip in front of the gate.
    constexpr float CafeNorthEdge = 7.2f;
}

// The character lures zombies out of their zone and runs home through the gate with the stick:
// each chaser stops at the edge of its zone and turns back, none follows into the base.
TEST(LevelOneZombies, ChasersStopAtTheirZoneAndNeverFollowIntoTheBase)
{
    int chasesSeen = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed)
    {
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(seed, &error, NothingBoughtSave)) << error;
        game.Run(2.0f);
        SceneController* level = SceneController::InstanceOrNull();
        ASSERT_NE(level, nullptr);
        PlayerController* player = level->Player();
        ZombieManager* manager = level->ZombieManager();
        Engine::Input& input = game.Runtime().GetInput();
        auto worstIntrusion = [&]
        {
            float deepest = 1e9f;
            for (Zombie* zombie : manager->Zombies())
                deepest = std::min(deepest, zombie->GetTransform().Position().z);
            return deepest;
        };
        for (int chase = 0; chase < 5; ++chase)
        {
            // Out into the greens' zone until something chases, or a few seconds have passed.
            input.SetStick({chase % 2 == 0 ? -0.3f : 0.3f, 1.0f});
            bool chased = false;
            for (int i = 0; i < 60 * 6 && !chased; ++i)
            {
                player->HealthController()->Heal(10);
                game.Frame();
                if (player->GetTransform().Position().z > 13.0f)
                    input.SetStick({0.0f, 0.0f});
                for (Zombie* zombie : manager->Zombies())
                    chased = chased || zombie->Behaviour()->CurrentBehaviourState() == ZombieBehaviour::BehaviourState::Hunting;
            }
            chasesSeen += chased ? 1 : 0;
            // Home, then a wait on the base in sight of the gate.
            input.SetStick({0.0f, -1.0f});
            for (int i = 0; i < 60 * 12; ++i)
            {
                player->HealthController()->Heal(10);
                game.Frame();
                if (player->GetTransform().Position().z < 1.0f)
                    input.SetStick({0.0f, 0.0f});
                ASSERT_GT(worstIntrusion(), CafeNorthEdge) << "seed " << seed << ", chase " << chase << ", frame " << i;
            }
        }
    }
    EXPECT_GE(chasesSeen, 30) << "most runs out drew a chaser";
}
