#include "engine/animation/Animator.h"
#include "game/player/HealthUI.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "tests/core/ProjectFixture.h"
#include "tests/game/player/PlayerAnimatorJson.h"

namespace
{
    using nlohmann::json;

    json Border(const std::string& name, const std::string& tag, float z)
    {
        return {{"name", name},
                {"tag", tag},
                {"position", {0, 0, z}},
                {"components", {{{"type", "BoxCollider"}, {"size", {20, 4, 1}}, {"isTrigger", true}}}}};
    }

    class PlayerControllerTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            json rect = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
            StartProject(
                {{"objects",
                  {{{"name", "Respawn"}, {"position", {0, 0, -6}}},
                   Border("HuntBorder", "HuntZone", 10),
                   Border("CafeBorder", "CafeZone", 6),
                   {{"name", "Player"},
                    {"layer", "Player"},
                    {"components",
                     {{{"type", "BoxCollider"}},
                      {{"type", "Rigidbody"}, {"isKinematic", true}},
                      {{"type", "Trigger"}, {"interactionMask", {"Default"}}},
                      {{"type", "Animator"}, {"controller", "anim/Player.controller.json"}},
                      {{"type", "PlayerAnimationController"}, {"unitAnimator", {{"ref", "Player"}}}, {"weaponHolder", {{"ref", "Weapon"}}}},
                      {{"type", "PlayerMovementController"}, {"rb", {{"ref", "Player"}}}},
                      {{"type", "PlayerHealthController"}, {"respawnPoint", {{"ref", "Respawn"}}}},
                      {{"type", "StealthController"}, {"grassTrigger", {{"ref", "Player"}}}},
                      {{"type", "PlayerController"},
                       {"movementController", {{"ref", "Player"}}},
                       {"healthController", {{"ref", "Player"}}},
                       {"animationController", {{"ref", "Player"}}},
                       {"stealthController", {{"ref", "Player"}}},
                       {"playerUI", {{"ref", "Panel"}}},
                       {"zoneSwitchTrigger", {{"ref", "Player"}}},
                       {"mainRB", {{"ref", "Player"}}}}}},
                    {"children",
                     {{{"name", "Weapon"}},
                      {{"name", "Panel"},
                       {"components",
                        {{{"type", "Canvas"}, {"mode", 1}},
                         rect,
                         {{"type", "PlayerUI"}, {"unitCanvas", {{"ref", "Panel"}}}, {"healthUI", {{"ref", "Panel"}}}},
                         {{"type", "HealthUI"}, {"progressBarFilled", {{"ref", "Bar"}}}, {"content", {{"ref", "Panel"}}}}}},
                       {"children", {{{"name", "Bar"}, {"components", {rect, {{"type", "Image"}}}}}}}}}}}}}},
                {{"anim/Player.controller.json", PlayerAnimatorJson()}});
            player = Object("Player");
            // Subscribed before the first frame, as the gate is: the start-up check reports empty hands.
            controller = player->GetComponent<PlayerController>();
            controller->OnHandsEmpty.Subscribe([this] { ++handsEmpty; });
            controller->OnZoneChanged.Subscribe([this](Zone zone) { zones.push_back(zone); });
            Frame();
            health = player->GetComponent<PlayerHealthController>();
            animator = player->GetComponent<Engine::Animator>();
        }

        void MoveTo(float z)
        {
            player->GetTransform().SetPosition({0, 0, z});
            Run(0.1f);
        }

        bool HoldsWeapon() { return animator->GetBool(Engine::Animator::StringToHash("IsHoldingWeapon")); }

        Engine::GameObject* player = nullptr;
        PlayerController* controller = nullptr;
        PlayerHealthController* health = nullptr;
        Engine::Animator* animator = nullptr;
        int handsEmpty = 0;
        std::vector<Zone> zones;
    };
}

TEST_F(PlayerControllerTest, CrossingABorderSwitchesZonesOnlyOnTheFirstCrossingEachWay)
{
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_EQ(handsEmpty, 1);
    EXPECT_EQ(controller->CurrentZone(), Zone::Cafe);

    MoveTo(10);  // into the hunt zone
    EXPECT_EQ(controller->CurrentZone(), Zone::Hunt);
    EXPECT_TRUE(HoldsWeapon());
    MoveTo(0);
    MoveTo(10);  // the hunt border again while already hunting: nothing
    EXPECT_EQ(zones, std::vector<Zone>{Zone::Hunt});

    health->TakeDamage(1);
    MoveTo(6);  // back over the cafe border: the weapon goes away and health is restored
    EXPECT_EQ(controller->CurrentZone(), Zone::Cafe);
    EXPECT_FALSE(HoldsWeapon());
    EXPECT_EQ(health->CurrentHealth(), health->MaxHealth());
    EXPECT_EQ(zones, (std::vector<Zone>{Zone::Hunt, Zone::Cafe}));
}

TEST_F(PlayerControllerTest, DyingInTheHuntZoneReturnsToTheBaseWithoutAZoneEvent)
{
    MoveTo(10);
    ASSERT_EQ(controller->CurrentZone(), Zone::Hunt);
    MoveTo(20);  // deeper in, away from the borders
    controller->TakeDamage(health->MaxHealth());
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(controller->CurrentZone(), Zone::Cafe);
    EXPECT_FALSE(HoldsWeapon());
    EXPECT_EQ(zones, std::vector<Zone>{Zone::Hunt});
    Run(health->RespawnDuration() + 0.2f);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(health->CurrentHealth(), health->MaxHealth());
    EXPECT_EQ(player->GetTransform().Position(), glm::vec3(0, 0, -6));
}
