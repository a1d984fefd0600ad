/*
 * Tests the upgrade buttons and the shop pad in a small scene described in JSON, with components
 * wired to each other by object name. Tests change coins in the save data or press a button, then
 * read back texts, sprites and the clickable state. The button tests run no frames between action
 * and check, so they also require the refresh to happen within the call. The pad test instead
 * moves the player and lets time pass until the trigger has fired.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/tutorial/hud/LevelUI.h"
#include "game/tutorial/hud/UpgradeUI.h"
#include "game/upgrades/InfiniteUpgradeButton.h"
#include "game/upgrades/LimitedUpgradeButton.h"
#include "game/upgrades/UpgradeShop.h"
#include "tests/core/ProjectFixture.h"

namespace
{
    // Anchors running from 0 to 1 with no extra size make a rectangle fill its parent in the usual
    // anchor layout. Exact placement does not matter here, because buttons are pressed directly
    // and not through screen positions.
    nlohmann::json Rect() { return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }

    class ButtonTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            // Gives references to Tier0, Tier1 and Tier2, which must match the names of the
            // children of NetButton below. There are as many icons as levels, since maxLevel is 3.
            nlohmann::json tiers = nlohmann::json::array();
            for (int i = 0; i < 3; ++i)
                tiers.push_back({{"ref", "Tier" + std::to_string(i)}});
            // The names are the wiring: each ref has to match an object in this tree, and the
            // tests look objects up by the same names. The pad is 2 units wide and the player
            // starts 10 units away on x, so nothing triggers until a test moves the player. The
            // player's layer has to be the one in interactionMask.
            StartProject(
                {{"objects",
                  {{{"name", "Game"}, {"components", {{{"type", "GameC"}}}}},
                   {{"name", "Save"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.0}}}}},
                   {{"name", "HUD"},
                    {"components", {{{"type", "Canvas"}}, Rect(), {{"type", "LevelUI"}, {"joystick", {{"ref", "Stick"}}}}}},
                    {"children",
                     {{{"name", "Stick"}, {"components", {Rect(), {{"type", "Image"}}, {{"type", "Joystick"}}}}},
                      {{"name", "SpeedButton"},
                       {"components",
                        {Rect(),
                         {{"type", "Image"}},
                         {{"type", "Button"}},
                         {{"type", "InfiniteUpgradeButton"},
                          {"upgradeData", {{"type", "PlayerSpeed"}, {"initialPrice", 50}, {"priceStep", 50}}},
                          {"upgradeButton", {{"ref", "SpeedButton"}}},
                          {"priceText", {{"ref", "SpeedPrice"}}},
                          {"levelText", {{"ref", "SpeedLevel"}}}}}},
                       {"children",
                        {{{"name", "SpeedPrice"}, {"components", {Rect(), {{"type", "Text"}}}}},
                         {{"name", "SpeedLevel"}, {"components", {Rect(), {{"type", "Text"}}}}}}}},
                      {{"name", "NetButton"},
                       {"components",
                        {Rect(),
                         {{"type", "Button"}},
                         {{"type", "LimitedUpgradeButton"},
                          {"upgradeData", {{"type", "NetRange"}, {"maxLevel", 3}}},
                          {"upgradeButton", {{"ref", "NetButton"}}},
                          {"priceText", {{"ref", "NetPrice"}}},
                          {"tierIcons", tiers}}}},
                       {"children",
                        {{{"name", "NetPrice"}, {"components", {Rect(), {{"type", "Text"}}}}},
                         {{"name", "Tier0"}, {"components", {Rect(), {{"type", "Image"}}}}},
                         {{"name", "Tier1"}, {"components", {Rect(), {{"type", "Image"}}}}},
                         {{"name", "Tier2"}, {"components", {Rect(), {{"type", "Image"}}}}}}}},
                      {{"name", "Panel"},
                       {"components", {Rect(), {{"type", "UpgradeUI"}, {"content", {{"ref", "PanelContent"}}}}}},
                       {"children", {{{"name", "PanelContent"}, {"components", {Rect()}}}}}}}}},
                   {{"name", "ShopPad"},
                    {"components",
                     {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
                      {{"type", "DelayedTrigger"},
                       {"interactionMask", {"Player"}},
                       {"trigger", {{"ref", "ShopPad"}}},
                       {"triggerDelay", 0.5}},
                      {{"type", "UpgradeShop"}, {"interactionTrigger", {{"ref", "ShopPad"}}}, {"interactedUI", {{"ref", "Panel"}}}}}}},
                   {{"name", "Player"},
                    {"layer", "Player"},
                    {"position", {10, 0, 0}},
                    {"components", {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}}}}});
            // Frames pass before any data or component is fetched, so the start-up work of the
            // scene can run first.
            Frame();
            Frame();
            data = SLS::Data();
            speed = Object("SpeedButton")->GetComponent<InfiniteUpgradeButton>();
            net = Object("NetButton")->GetComponent<LimitedUpgradeButton>();
        }
        // The result of each lookup is used unchecked, so the name must belong to an object that
        // has the component.
        std::string TextOf(const char* name) { return Object(name)->GetComponent<Engine::Text>()->GetText(); }
        bool Clickable(const char* name) { return Object(name)->GetComponent<Engine::Button>()->Interactable; }

        SaveLoadData* data = nullptr;
        InfiniteUpgradeButton* speed = nullptr;
        LimitedUpgradeButton* net = nullptr;
    };
}

TEST_F(ButtonTest, ButtonsFollowTheCoinsAndBuyOneLevelPerClick)
{
    // 10 coins short of the first price of 50.
    data->Game.Coins.SetValue(40);
    EXPECT_FALSE(Clickable("SpeedButton"));
    EXPECT_EQ(TextOf("SpeedPrice"), "Buy: 50");
    // The label counts from 1 while the stored level counts from 0, so an unbought upgrade reads
    // 1.
    EXPECT_EQ(TextOf("SpeedLevel"), "Lvl: 1");
    data->Game.Coins.SetValue(50);  // a coin collect: no other event needed
    EXPECT_TRUE(Clickable("SpeedButton"));
    // The press spends all 50 coins and raises the stored level to 1. The next price is 50 + 1 *
    // 50 = 100, which 0 coins cannot cover, so the button locks again.
    Object("SpeedButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(data->Game.Coins.Value(), 0);
    EXPECT_EQ(TextOf("SpeedLevel"), "Lvl: 2");
    EXPECT_EQ(TextOf("SpeedPrice"), "Buy: 100");
    EXPECT_FALSE(Clickable("SpeedButton"));
}

TEST_F(ButtonTest, LimitedButtonReadsMaxAtTheTop)
{
    // Plenty of coins, so that the limit and not the price is what locks the button.
    data->Game.Coins.SetValue(100000);
    // One level per press takes the range from 0 to its maximum of 3.
    for (int i = 0; i < 3; ++i)
        Object("NetButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(data->UpgradeData.NetData.Range.Value(), 3);
    EXPECT_EQ(TextOf("NetPrice"), "Max");
    EXPECT_FALSE(Clickable("NetButton"));
    Object("NetButton")->GetComponent<Engine::Button>()->Press();  // a press at the top buys nothing
    EXPECT_EQ(data->UpgradeData.NetData.Range.Value(), 3);
    // At level 3 of 3 every icon shows the filled star.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Object(("Tier" + std::to_string(i)).c_str())->GetComponent<Engine::Image>()->Sprite, "star");
}

TEST_F(ButtonTest, StandingOnTheShopPadReleasesTheStickAndOpensThePanel)
{
    auto* shop = Object("ShopPad")->GetComponent<UpgradeShop>();
    int entered = 0;
    // Subscribed before the player moves, so that no entry can be missed.
    shop->OnShopEntered.Subscribe([&] { ++entered; });
    // Sets the player down in the middle of the pad, without any walking.
    Object("Player")->GetTransform().SetPosition({0, 0, 0});
    // The pad waits 0.5 s before it reacts, which leaves 0.2 s to spare for the shop to open the
    // panel.
    Run(0.7f);
    // Staying on the pad after the delay must not count as a second entry.
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(LevelUI::Instance()->MainJoystick()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Object("PanelContent")->ActiveSelf());
}
