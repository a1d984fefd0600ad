#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "game/hud/LevelUI.h"
#include "game/hunting/HunterController.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A game saved with the first extractor bought: the hunter may catch greens.
    const char* OneExtractorSave =
        R"({"Game":{"IsBasicTutorialComplete":{"Value":true},"IsGrassTutorialComplete":{"Value":true},)"
        R"("IsPurchaseTutorialComplete":{"Value":true},"IsUpgradeTutorialComplete":{"Value":true},"Level":{"Value":1},)"
        R"("Coins":{"Value":100}},"Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
        R"("UpgradeData":{"CurrentExtractorPrice":{"Value":0},"CurrentHunterPrice":{"Value":0},)"
        R"("CurrentAssistentPrice":{"Value":0},"UnlockedHunters":{"Value":0},"UnlockeSalers":{"Value":0},)"
        R"("PlayerData":{"PlayerSpeedLvl":{"Value":0},"PlayerStrengthLvl":{"Value":0}},)"
        R"("ExtractorsData":{"Extractors":[{"Capacity":{"Value":0},"Income":{"Value":0}}]},)"
        R"("CollectorData":{"Capacity":{"Value":0}},"HarpoonData":{"RopesAmount":{"Value":2},"Range":{"Value":0}},)"
        R"("NetData":{"Width":{"Value":0},"Range":{"Value":0},"Ammo":{"Value":0}}}})";

    bool Under(const Engine::Transform& item, const Engine::Transform& root)
    {
        for (const Engine::Transform* at = item.Parent(); at != nullptr; at = at->Parent())
            if (at == &root)
                return true;
        return false;
    }
}

// The shipped first level with one extractor bought, played with the stick: into the greens'
// zone, a harpoon catch dragged on its rope, and back through the border with the catch on the back.
TEST(LevelOneHunt, TheCharacterCatchesGreensDragsThemHomeAndCarriesThemStacked)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(21, &error, OneExtractorSave)) << error;
    Engine::Runtime& runtime = game.Runtime();
    auto run = [&](float seconds) { game.Run(seconds); };
    run(2.5f);
    SceneController* level = SceneController::InstanceOrNull();
    ASSERT_NE(level, nullptr);
    PlayerController* player = level->Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->GetGameObject().CompareTag("Player"));
    HunterController* hunter = player->HunterController();
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->Level(), 0);
    ZombieManager* manager = level->ZombieManager();
    const int spawned = manager->ZombieCounter();

    // A shot at a body lying lower kicks the character back along the ground, not up.
    const glm::vec3 before = player->GetTransform().Position();
    player->OnShot(glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f)));
    run(0.2f);
    EXPECT_LT(player->GetTransform().Position().z, before.z - 0.05f);
    EXPECT_NEAR(player->GetTransform().Position().y, before.y, 1e-3f);

    Engine::Input& input = runtime.GetInput();
    input.SetStick({0.0f, 1.0f});
    run(2.2f);
    ASSERT_EQ(player->CurrentZone(), Zone::Hunt);
    EXPECT_EQ(hunter->AmmoCounter(), hunter->MaxAmmo());
    input.SetStick({0.0f, 0.0f});
    // Greens gather and are harpooned; keep the character alive meanwhile.
    for (int i = 0; i < 60 * 15 && hunter->CarriedZombiesAmount() < hunter->MaxAmmo(); ++i)
    {
        player->HealthController()->Heal(10);
        runtime.Frame(1.0f / 60.0f);
    }
    const int caught = hunter->CarriedZombiesAmount();
    ASSERT_GE(caught, 1);
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.02f);  // the volley's recoil kept it on the ground
    for (const auto& zombie : hunter->CarriedZombies())
        EXPECT_EQ(zombie->ZombieTaste(), Taste::Green);
    EXPECT_EQ(hunter->ActiveRopes().size(), static_cast<size_t>(caught));
    EXPECT_EQ(manager->ZombieCounter(), spawned + caught);
    bool replaced = false;
    for (Zombie* zombie : manager->Zombies())
        replaced = replaced || zombie->GetGameObject().Name() == "Zombie №13";
    EXPECT_TRUE(replaced);

    input.SetStick({0.0f, -1.0f});
    for (int i = 0; i < 60 * 8 && player->CurrentZone() != Zone::Cafe; ++i)
    {
        player->HealthController()->Heal(10);
        runtime.Frame(1.0f / 60.0f);
    }
    ASSERT_EQ(player->CurrentZone(), Zone::Cafe);
    input.SetStick({0.0f, 0.0f});
    run(1.0f);
    EXPECT_EQ(hunter->CarriedZombiesAmount(), 0);
    ASSERT_EQ(player->ZombieStack().Count(), caught);
    for (const auto& zombie : player->ZombieStack().Items())
        EXPECT_TRUE(Under(zombie->GetTransform(), player->GetTransform()));
    EXPECT_FALSE(player->IsEmptyHands());

    // The back counts towards what the hunter may hold (the gate keeps a loaded character in the
    // base, but a collector with no room leaves the catch there).
    hunter->SetMaxZombiesHeld(caught + 1);
    EXPECT_FALSE(hunter->HandsFull());
    hunter->SetMaxZombiesHeld(caught);
    EXPECT_TRUE(hunter->HandsFull());
}

// Once the ropes hold as many as the hunter may, it fires no more and says why.
TEST(LevelOneHunt, AHunterHoldingItsLimitAimsAtNothingMore)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(21, &error, OneExtractorSave)) << error;
    Engine::Runtime& runtime = game.Runtime();
    game.Run(2.5f);
    PlayerController* player = SceneController::InstanceOrNull()->Player();
    HunterController* hunter = player->HunterController();
    ASSERT_GT(hunter->MaxZombiesHeld(), 0);  // the shipped character has a limit
    hunter->SetMaxZombiesHeld(1);
    Engine::Input& input = runtime.GetInput();
    input.SetStick({0.0f, 1.0f});
    game.Run(2.2f);
    ASSERT_EQ(player->CurrentZone(), Zone::Hunt);
    input.SetStick({0.0f, 0.0f});
    for (int i = 0; i < 60 * 15 && hunter->CarriedZombiesAmount() < 1; ++i)
    {
        player->HealthController()->Heal(10);
        runtime.Frame(1.0f / 60.0f);
    }
    ASSERT_GE(hunter->CarriedZombiesAmount(), 1);
    const int carried = hunter->CarriedZombiesAmount();
    const int ammo = hunter->AmmoCounter();
    bool warned = false;
    for (int i = 0; i < 60 * 6; ++i)
    {
        player->HealthController()->Heal(10);
        runtime.Frame(1.0f / 60.0f);
        Engine::Text* alarm = LevelUI::InstanceOrNull() != nullptr ? LevelUI::InstanceOrNull()->AlarmText() : nullptr;
        warned =
            warned || (alarm != nullptr && alarm->GetGameObject().ActiveSelf() && alarm->GetText() == "背不动了！先把僵尸送到收集器！");
    }
    EXPECT_EQ(hunter->CarriedZombiesAmount(), carried);
    EXPECT_EQ(hunter->AmmoCounter(), ammo);
    EXPECT_TRUE(warned);
}

// Held against any side of the level, the stick walks the character to its edge and no further.
TEST(LevelOneHunt, TheCharacterCannotWalkOffTheLevel)
{
    struct Case
    {
        const char* Side;
        glm::vec2 Stick;
        float Seconds;
    };
    const Case cases[] = {
        {"south, behind the counter", {0.0f, -1.0f}, 10.0f},
        {"east", {1.0f, 0.0f}, 10.0f},
        {"west", {-1.0f, 0.0f}, 10.0f},
        {"north, across the hunt zone", {0.0f, 1.0f}, 20.0f},
    };
    // The ground is 40 m wide and 60 m long, centred on z = 14; the character is 0.45 m round.
    const float reach = 0.46f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Side);
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(21, &error, OneExtractorSave)) << error;
        game.Run(2.5f);
        SceneController* level = SceneController::InstanceOrNull();
        ASSERT_NE(level, nullptr);
        PlayerController* player = level->Player();
        ASSERT_NE(player, nullptr);
        game.Runtime().GetInput().SetStick(c.Stick);
        for (int i = 0; i < static_cast<int>(c.Seconds * 60.0f); ++i)
        {
            player->HealthController()->Heal(10);
            game.Frame();
        }
        const glm::vec3 at = player->GetTransform().Position();
        EXPECT_LE(std::abs(at.x), 20.0f - reach + 0.05f) << at.x;
        EXPECT_GE(at.z, -16.0f + reach - 0.05f) << at.z;
        EXPECT_LE(at.z, 44.0f - reach + 0.05f) << at.z;
    }
}
