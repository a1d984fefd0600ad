#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/hud/LevelUI.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/upgrades/InfiniteUpgradeButton.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // The shipped first level, played through the stick and taps on the HUD.
    class LevelOneShops : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            std::string error;
            // Past the first machine's purchase: until then the tutorial keeps the shop pads out of sight.
            ASSERT_TRUE(game.Start(5, &error, R"({"Game": {"IsPurchaseTutorialComplete": {"Value": true}}})")) << error;
            game.Run(2.5f);
            player = Find<PlayerController>();
            ASSERT_NE(player, nullptr);
            data = SLS::Data();
            ASSERT_NE(data, nullptr);
        }

        template <class T>
        T* Find()
        {
            for (int i = 0; i < game.World().SceneCount(); ++i)
                for (Engine::GameObject* root : game.World().GetSceneAt(i)->RootObjects())
                    if (auto* found = root->GetComponentInChildren<T>())
                        return found;
            return nullptr;
        }

        Engine::GameObject* Object(const std::string& name)
        {
            std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
            {
                if (at.Name() == name)
                    return &at;
                for (auto* child : at.GetTransform().Children())
                    if (auto* found = search(child->GetGameObject()))
                        return found;
                return nullptr;
            };
            for (int i = 0; i < game.World().SceneCount(); ++i)
                for (auto* top : game.World().GetSceneAt(i)->RootObjects())
                    if (auto* found = search(*top))
                        return found;
            return nullptr;
        }

        Engine::Input& Input() { return game.Runtime().GetInput(); }

        // Steers with the stick until the character stands within reach of the spot, then lets go.
        bool WalkTo(glm::vec3 spot, float reach = 0.3f)
        {
            Engine::Transform& body = player->GetTransform();
            for (int i = 0; i < 900; ++i)
            {
                glm::vec3 to = spot - body.Position();
                to.y = 0.0f;
                if (glm::length(to) < reach)
                {
                    Input().SetStick({0.0f, 0.0f});
                    return true;
                }
                glm::vec2 stick = glm::normalize(glm::vec2(to.x, to.z));
                Input().SetStick(stick);
                game.Frame();
            }
            Input().SetStick({0.0f, 0.0f});
            return false;
        }

        void TapAt(glm::vec2 at)
        {
            Input().PushPointer(Engine::PointerPhase::Down, at);
            game.Frame();
            Input().PushPointer(Engine::PointerPhase::Up, at);
            game.Frame();
        }
        void Tap(const std::string& name) { TapAt(Object(name)->GetComponent<Engine::RectTransform>()->ScreenRect().Center()); }
        bool StickShown() { return LevelUI::Instance()->MainJoystick()->GetGameObject().ActiveSelf(); }
        glm::vec3 Pad(const std::string& name) { return Object(name)->GetTransform().Position(); }

        ShippedGame game;
        PlayerController* player = nullptr;
        SaveLoadData* data = nullptr;
    };
}

TEST_F(LevelOneShops, ThePlayerPadSellsSpeedThatTakesEffectAtOnceAndClosesByButtonOrBackground)
{
    data->Game.Coins.SetValue(1000);
    PlayerMovementController* movement = player->MovementController();
    const float oldSpeed = movement->ForwardSpeed();
    ASSERT_TRUE(WalkTo(Pad("PlayerUpgradeShop")));
    // Full stick on the way: the body's speed for the old level.
    game.Run(1.2f);  // the pad's delay, then the pop-up grows in
    ASSERT_TRUE(Object("PlayerUpgradeContent")->ActiveSelf());
    EXPECT_FALSE(StickShown());

    auto* speed = Object("PlayerSpeedButton")->GetComponent<InfiniteUpgradeButton>();
    const int price = speed->Property()->GetPrice();
    Tap("PlayerSpeedButton");
    EXPECT_EQ(data->Game.Coins.Value(), 1000 - price);
    EXPECT_EQ(data->UpgradeData.PlayerData.PlayerSpeedLvl.Value(), 1);
    EXPECT_FLOAT_EQ(movement->ForwardSpeed(), oldSpeed + speed->Property()->valueStep);
    EXPECT_EQ(data->UpgradeData.PlayerData.PlayerStrengthLvl.Value(), 0);  // one tap, one level of one property

    Tap("PlayerUpgradeClose");
    game.Run(0.6f);
    EXPECT_FALSE(Object("PlayerUpgradeContent")->ActiveSelf());
    EXPECT_TRUE(StickShown());

    // Off the pad and back on: the pop-up opens again and a tap on the dimmed background closes it.
    const glm::vec3 pad = Pad("PlayerUpgradeShop");
    ASSERT_TRUE(WalkTo(pad + glm::vec3(0.0f, 0.0f, 2.5f)));
    game.Run(0.2f);
    ASSERT_TRUE(WalkTo(pad));
    game.Run(1.2f);
    ASSERT_TRUE(Object("PlayerUpgradeContent")->ActiveSelf());
    TapAt({10.0f, 10.0f});
    game.Run(0.6f);
    EXPECT_FALSE(Object("PlayerUpgradeContent")->ActiveSelf());
    EXPECT_TRUE(StickShown());
}

TEST_F(LevelOneShops, TheWeaponPadParksTheCharacterWithTheWeaponInShopViewUntilThePanelCloses)
{
    ASSERT_TRUE(WalkTo(Pad("WeaponUpgradeShop")));
    game.Run(0.7f);
    ASSERT_TRUE(Object("WeaponUpgradeContent")->ActiveSelf());
    EXPECT_FALSE(StickShown());
    game.Run(1.0f);
    Engine::Transform& body = player->GetTransform();
    const glm::vec3 stand = Object("WeaponStandPosition")->GetTransform().Position();
    EXPECT_LT(glm::length(body.Position() - stand), 0.02f);
    EXPECT_NEAR(glm::dot(body.Forward(), glm::normalize(glm::vec3(1, 0, -1))), 1.0f, 1e-3f);
    EXPECT_NEAR(Object("PlayerWeapon")->GetTransform().LocalScale().x, 1.0f, 1e-3f);  // weapon in hand
    Engine::Transform& holder = Object("CameraHolder")->GetTransform();
    EXPECT_LT(glm::length(holder.LocalPosition() - Object("ShopPOV")->GetTransform().LocalPosition()), 0.01f);
    EXPECT_EQ(Object("PlayerWeaponModel")->GetComponent<Engine::MeshRenderer>()->GetMesh()->Name, "HarpoonTier0");

    Tap("NetTabButton");
    EXPECT_EQ(Object("PlayerWeaponModel")->GetComponent<Engine::MeshRenderer>()->GetMesh()->Name, "NetTier0");
    if (HunterController* hunter = player->HunterController())
    {
        EXPECT_EQ(hunter->CurrentWeapon(), Weapon::Net);
    }

    TapAt({10.0f, 10.0f});  // the dimmed view above the panel
    EXPECT_TRUE(StickShown());
    game.Run(1.6f);
    EXPECT_FALSE(Object("WeaponUpgradeContent")->ActiveSelf());
    EXPECT_LT(glm::length(holder.LocalPosition() - Object("CafePOV")->GetTransform().LocalPosition()), 0.01f);
    EXPECT_NEAR(Object("PlayerWeapon")->GetTransform().LocalScale().x, 0.0f, 1e-3f);
}
