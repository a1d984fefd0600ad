#include "engine/render/MeshRenderer.h"
#include "game/player/HealthUI.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/StealthController.h"
#include "tests/core/ProjectFixture.h"

namespace
{
    class PlayerTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            nlohmann::json rect = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
            StartProject({{"objects",
                           {{{"name", "Respawn"}, {"position", {0, 0, -4}}},
                            {{"name", "Player"},
                             {"layer", "Player"},
                             {"position", {0, 0, 20}},
                             {"components",
                              {{{"type", "MeshRenderer"}, {"mesh", "capsule"}, {"color", "#3366FF"}},
                               {{"type", "BoxCollider"}},
                               {{"type", "Rigidbody"}, {"isKinematic", true}},
                               {{"type", "Trigger"}, {"interactionMask", {"Grass"}}},
                               {{"type", "StealthController"}, {"grassTrigger", {{"ref", "Player"}}}},
                               {{"type", "PlayerHealthController"},
                                {"immortalityRenderer", {{"ref", "Player"}}},
                                {"immortalMaterial", {{"kind", "unlit"}, {"color", "#FFFFFF"}}},
                                {"deathMaterial", {{"kind", "lit"}, {"color", "#444444"}}},
                                {"respawnPoint", {{"ref", "Respawn"}}}}}},
                             {"children",
                              {{{"name", "Panel"},
                                {"components",
                                 {{{"type", "Canvas"}, {"mode", 1}},
                                  rect,
                                  {{"type", "HealthUI"}, {"progressBarFilled", {{"ref", "Bar"}}}, {"content", {{"ref", "Panel"}}}}}},
                                {"children", {{{"name", "Bar"}, {"components", {rect, {{"type", "Image"}}}}}}}}}}},
                            {{"name", "GrassA"},
                             {"layer", "Grass"},
                             {"position", {0, 0, 0}},
                             {"components", {{{"type", "BoxCollider"}, {"size", {4, 2, 4}}, {"isTrigger", true}}}}},
                            {{"name", "GrassB"},
                             {"layer", "Grass"},
                             {"position", {3, 0, 0}},
                             {"components", {{{"type", "BoxCollider"}, {"size", {4, 2, 4}}, {"isTrigger", true}}}}}}}});
            // The project file of the fixture names layers 6 and 7; grass goes on 13.
            Frame();
            player = Object("Player");
            health = player->GetComponent<PlayerHealthController>();
            stealth = player->GetComponent<StealthController>();
            bar = Object("Panel")->GetComponent<HealthUI>();
            health->Init(bar);
            stealth->Init();
            health->OnDeath.Subscribe([this] { ++deaths; });
            health->OnRespawn.Subscribe([this] { ++respawns; });
            body = player->GetComponent<Engine::MeshRenderer>();
            normal = body->SharedMaterial();
        }

        Engine::GameObject* player = nullptr;
        PlayerHealthController* health = nullptr;
        StealthController* stealth = nullptr;
        HealthUI* bar = nullptr;
        Engine::MeshRenderer* body = nullptr;
        std::shared_ptr<Engine::Material> normal;
        int deaths = 0;
        int respawns = 0;
    };
}

TEST_F(PlayerTest, ThreeSpacedBitesKillAndTheCharacterRevivesAtTheRespawnPoint)
{
    EXPECT_EQ(health->CurrentHealth(), 3);
    health->TakeDamage(1);
    EXPECT_TRUE(health->IsImmortal());
    health->TakeDamage(1);  // inside the 3 s spell: ignored
    EXPECT_EQ(health->CurrentHealth(), 2);
    bool blinked = false;
    for (int i = 0; i < 120; ++i)
    {
        Frame();
        blinked = blinked || body->SharedMaterial() != normal;
    }
    EXPECT_TRUE(blinked);
    Run(1.2f);
    EXPECT_FALSE(health->IsImmortal());
    EXPECT_EQ(body->SharedMaterial(), normal);  // the blink ends on the body's own look
    health->TakeDamage(1);
    Run(3.1f);
    health->TakeDamage(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(health->IsAlive());
    health->TakeDamage(1);  // bites while dead are ignored
    Run(3.1f);
    EXPECT_EQ(respawns, 1);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(player->GetTransform().Position(), glm::vec3(0, 0, -4));
    EXPECT_EQ(body->SharedMaterial(), normal);
}

TEST_F(PlayerTest, ABigBiteKillsAtOnceAndTheBarDrains)
{
    Run(0.2f);
    EXPECT_NEAR(bar->Fill(), 1.0f, 1e-4f);
    health->TakeDamage(5);
    EXPECT_EQ(deaths, 1);
    Run(0.6f);
    EXPECT_NEAR(bar->Fill(), 0.0f, 1e-3f);
    Run(2.5f);
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(health->CurrentHealth(), 3);
}

TEST_F(PlayerTest, HealingAndTheBarsDelayedHide)
{
    health->TakeDamage(2);
    health->ShowUI();
    Run(0.5f);
    EXPECT_TRUE(Object("Panel")->ActiveSelf());
    health->Heal(10);
    EXPECT_EQ(health->CurrentHealth(), 3);  // clamped to the maximum
    health->HideUI();
    Run(0.5f);
    health->ShowUI();  // back into the hunt zone within a second: the hide is called off
    Run(1.5f);
    EXPECT_TRUE(Object("Panel")->ActiveSelf());
    health->HideUI();
    Run(1.5f);
    EXPECT_FALSE(Object("Panel")->ActiveSelf());
}

TEST_F(PlayerTest, GrassHidesTheCharacterUntilItLeavesTheLastPatch)
{
    std::vector<bool> events;
    stealth->OnGrass.Subscribe([&](bool hidden) { events.push_back(hidden); });
    player->GetTransform().SetPosition({1.5f, 0, 0});  // inside both patches
    Run(0.1f);
    EXPECT_TRUE(stealth->IsHidden());
    player->GetTransform().SetPosition({4.0f, 0, 0});  // out of A, still in B
    Run(0.1f);
    EXPECT_TRUE(stealth->IsHidden());
    player->GetTransform().SetPosition({10.0f, 0, 0});
    Run(0.1f);
    EXPECT_FALSE(stealth->IsHidden());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}
