#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/hud/LevelUI.h"
#include "game/hud/UpgradeUI.h"
#include "game/upgrades/InfiniteUpgradeButton.h"
#include "game/upgrades/LimitedUpgradeButton.h"
#include "game/upgrades/UpgradeShop.h"
#include "tests/core/ProjectFixture.h"

#include <cmath>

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
            nlohmann::json tiers = nlohmann::json::array();
            for (int i = 0; i < 3; ++i)
                tiers.push_back({{"ref", "Tier" + std::to_string(i)}});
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
                         {{"type", "Image"}, {"color", "#3366FF"}},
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
            Frame();
            Frame();
            data = SLS::Data();
            speed = Object("SpeedButton")->GetComponent<InfiniteUpgradeButton>();
            net = Object("NetButton")->GetComponent<LimitedUpgradeButton>();
        }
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

// A player can tell at a glance which buttons buy something, which need more coins and which are
// at the top, and a tap on one that cannot buy answers with a shake and a flash.
TEST_F(ButtonTest, ButtonsShowWhetherTheyCanBuyAndAnswerABlockedTap)
{
    auto colourOf = [&](const char* name) { return Object(name)->GetComponent<Engine::Image>()->Color(); };
    auto same = [](Engine::Color a, Engine::Color b)
    { return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f; };
    const Engine::Color grey{0.52f, 0.55f, 0.6f, 1.0f};
    const Engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Engine::Color blue = colourOf("NetButton").r < 0.5f ? colourOf("NetButton") : Engine::Color{0.2f, 0.4f, 1.0f, 1.0f};

    struct Case
    {
        int coins;
        Engine::Color speed;
        Engine::Color net;
    };
    const Case cases[] = {{40, grey, grey}, {50, white, blue}, {49, grey, grey}, {100000, white, blue}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.coins);
        data->Game.Coins.SetValue(c.coins);
        EXPECT_TRUE(same(colourOf("SpeedButton"), c.speed));
        EXPECT_TRUE(same(colourOf("NetButton"), c.net));
    }
    for (int i = 0; i < 3; ++i)
        Object("NetButton")->GetComponent<Engine::Button>()->Press();
    const Engine::Color top = colourOf("NetButton");
    EXPECT_FALSE(same(top, grey)) << "the top level is not mistaken for too few coins";
    EXPECT_FALSE(same(top, blue));
    data->Game.Coins.SetValue(0);
    EXPECT_TRUE(same(colourOf("NetButton"), top)) << "at the top whatever the coins";

    Engine::Button* button = Object("SpeedButton")->GetComponent<Engine::Button>();
    const glm::vec3 rest = button->GetTransform().LocalScale();
    int clicks = 0;
    Engine::Subscription counted(button->OnClick, [&] { ++clicks; });
    button->OnPointerClick(Engine::PointerEventData{});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(data->UpgradeData.PlayerData.PlayerSpeedLvl.Value(), 0) << "nothing bought";
    EXPECT_GT(colourOf("SpeedButton").r, colourOf("SpeedButton").g + 0.3f) << "flashes red";
    bool shook = false;
    for (int i = 0; i < 12; ++i)
    {
        Frame();
        shook = shook || std::abs(button->GetTransform().LocalScale().x - rest.x) > 0.01f;
    }
    EXPECT_TRUE(shook);
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(same(colourOf("SpeedButton"), grey));
    EXPECT_NEAR(button->GetTransform().LocalScale().x, rest.x, 1e-3f);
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
