#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerMovementController.h"
#include "game/upgrades/UpgradableProperty.h"
#include "tests/core/ProjectFixture.h"
#include "tests/game/player/PlayerAnimatorJson.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
    using nlohmann::json;

    const json SpeedUpgrade = {
        {"type", "PlayerSpeed"}, {"initialValue", 200.0}, {"valueStep", 100.0}, {"initialPrice", 10}, {"priceStep", 10}};

    class PlayerMovementTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            json rect = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
            StartProject(
                {{"objects",
                  {{{"name", "Save"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.0}}}}},
                   {{"name", "Hud"},
                    {"components", {{{"type", "Canvas"}}, rect}},
                    {"children", {{{"name", "Stick"}, {"components", {rect, {{"type", "Image"}}, {{"type", "Joystick"}}}}}}}},
                   {{"name", "Player"},
                    {"components",
                     {{{"type", "BoxCollider"}},
                      {{"type", "Rigidbody"},
                       {"useGravity", false},
                       {"freezeRotationX", true},
                       {"freezeRotationY", true},
                       {"freezeRotationZ", true}},
                      {{"type", "Animator"}, {"controller", "anim/Player.controller.json"}},
                      {{"type", "PlayerAnimationController"}, {"unitAnimator", {{"ref", "Player"}}}, {"weaponHolder", {{"ref", "Weapon"}}}},
                      {{"type", "PlayerMovementController"},
                       {"rb", {{"ref", "Player"}}},
                       {"joystick", {{"ref", "Stick"}}},
                       {"speedUpgrades", SpeedUpgrade},
                       {"strengthUpgrades", {{"type", "PlayerStrength"}, {"initialValue", 4.0}, {"valueStep", 1.0}}}}}},
                    {"children", {{{"name", "Weapon"}}}}}}}},
                {{"anim/Player.controller.json", PlayerAnimatorJson()}});
            Frame();
            player = Object("Player");
            movement = player->GetComponent<PlayerMovementController>();
            animation = player->GetComponent<PlayerAnimationController>();
            animator = player->GetComponent<Engine::Animator>();
            body = player->GetComponent<Engine::Rigidbody>();
            stick = Object("Stick")->GetComponent<Engine::Joystick>();
            input = World().GetService<Engine::Input>();
            movement->Init(animation, [this] { return carried; });
        }

        // The speed the body runs at for the stick as it reads now.
        float ExpectedSpeed()
        {
            float m = stick->Horizontal() * stick->Horizontal() + stick->Vertical() * stick->Vertical();
            return m * movement->ForwardSpeed() * movement->PowerPercentage() * World().GetTime().FixedDeltaTime();
        }

        float Speed() const { return glm::length(body->Velocity()); }

        Engine::GameObject* player = nullptr;
        PlayerMovementController* movement = nullptr;
        PlayerAnimationController* animation = nullptr;
        Engine::Animator* animator = nullptr;
        Engine::Rigidbody* body = nullptr;
        Engine::Joystick* stick = nullptr;
        Engine::Input* input = nullptr;
        int carried = 0;
    };
}

TEST_F(PlayerMovementTest, TheBodyTurnsTowardTheStickAndRunsAlongItsFacing)
{
    EXPECT_TRUE(movement->CanMove());
    EXPECT_FLOAT_EQ(movement->ForwardSpeed(), 200.0f);
    glm::vec3 start = player->GetTransform().Position();

    input->SetStick({1.0f, 0.0f});
    Run(0.3f);
    EXPECT_GT(glm::dot(player->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.99f);  // half the remaining angle per step
    EXPECT_NEAR(Speed(), ExpectedSpeed(), 1e-3f);
    EXPECT_NEAR(Speed(), 4.0f, 1e-3f);
    EXPECT_GT(player->GetTransform().Position().x, start.x + 0.3f);
    EXPECT_TRUE(animator->GetBool(Engine::Animator::StringToHash("IsMoving")));

    // Speed grows with the square of the deflection.
    input->SetStick({0.0f, 0.5f});
    Run(0.3f);
    EXPECT_GT(glm::dot(player->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.99f);
    EXPECT_NEAR(Speed(), ExpectedSpeed(), 1e-3f);
    EXPECT_LT(Speed(), 4.0f * 0.3f);

    // Inside the dead radius the body stands, facing where it last ran.
    input->SetStick({0.05f, 0.0f});
    glm::quat facing = player->GetTransform().Rotation();
    Run(0.2f);
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_GT(std::abs(glm::dot(player->GetTransform().Rotation(), facing)), 0.9999f);
    EXPECT_FALSE(animator->GetBool(Engine::Animator::StringToHash("IsMoving")));
}

TEST_F(PlayerMovementTest, DraggedZombiesSlowTheRunDownToTheMinimumShare)
{
    struct Case
    {
        int Carried;
        float Factor;
    };
    for (const Case& c : {Case{0, 1.0f}, Case{2, 0.75f}, Case{4, 0.5f}, Case{9, 0.5f}})
    {
        carried = c.Carried;
        EXPECT_FLOAT_EQ(movement->PowerPercentage(), c.Factor) << c.Carried << " zombies";
    }
    carried = 2;
    input->SetStick({1.0f, 0.0f});
    Run(0.2f);
    EXPECT_NEAR(Speed(), 4.0f * 0.75f, 1e-3f);
}

TEST_F(PlayerMovementTest, ABoughtSpeedLevelTakesEffectAtTheNextStep)
{
    SLS::Data()->Game.Coins.SetValue(100);
    Engine::FieldContext context;
    auto sameUpgrade = UpgradableProperty::Load(SpeedUpgrade, context);
    ASSERT_NE(sameUpgrade, nullptr) << context.Error;
    input->SetStick({1.0f, 0.0f});
    Run(0.2f);
    EXPECT_NEAR(Speed(), 4.0f, 1e-3f);
    sameUpgrade->LevelUp();  // the shop buys through its own copy of the property
    EXPECT_FLOAT_EQ(movement->ForwardSpeed(), 300.0f);
    Run(0.05f);
    EXPECT_NEAR(Speed(), 6.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, PuttingProductsDownBlendsTheUpperBodyOutWhileTheWeaponStaysShown)
{
    Engine::Transform& weapon = Object("Weapon")->GetTransform();
    EXPECT_EQ(weapon.LocalScale(), glm::vec3(0.0f));  // hidden before the first frame
    const int upperBody = animator->GetLayerIndex("UpperBody");
    ASSERT_GE(upperBody, 0);

    animation->TurnHoldWeapon(true);
    Run(0.1f);
    EXPECT_GT(animator->GetLayerWeight(upperBody), 0.0f);
    animation->TurnHoldItem(false);  // the layer blend is shared: the last call wins
    Run(0.6f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(upperBody), 0.0f);
    EXPECT_EQ(weapon.LocalScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(animator->RigWeight(), 1.0f);
    EXPECT_TRUE(animator->GetBool(Engine::Animator::StringToHash("IsHoldingWeapon")));
    EXPECT_FALSE(animator->GetBool(Engine::Animator::StringToHash("IsHoldingProducts")));

    animation->TurnHoldWeapon(false);
    Run(0.6f);
    EXPECT_EQ(weapon.LocalScale(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(animator->RigWeight(), 0.0f);
}
