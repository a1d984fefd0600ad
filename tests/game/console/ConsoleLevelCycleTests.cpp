// The developer tools driving the rest of the game: the end screens, the level flow, the coin
// counters and the menu's widgets, all pressed through the window's input path.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/console/AccessPanel.h"
#include "game/console/DeveloperPanel.h"
#include "game/console/QAConsole.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/level/MenuUI.h"
#include "game/ui/SettingsPanelUI.h"
#include "game/ui/UILevelScore.h"
#include "tests/core/PlayerFinger.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
    class ConsoleLevelCycle : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            std::string error;
            ASSERT_TRUE(game.Start(11, &error)) << error;
            ASSERT_TRUE(RunUntil([] { return LevelScene() == "Level1"; }, 10.0f));
            game.Run(3.0f);
        }

        static std::string LevelScene()
        {
            Engine::World* world = Engine::World::Current();
            return world != nullptr && world->SceneCount() > 1 ? world->GetSceneAt(1)->Name() : std::string();
        }

        bool RunUntil(const std::function<bool()>& done, float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            {
                if (done())
                    return true;
                game.Frame();
            }
            return done();
        }

        QAConsole* Console() { return DeveloperPanel::InstanceOrNull()->GetQAConsole(); }

        // Settings gear, the five-second hold on the title, the code on the digit pad, then the
        // console's own panel opened.
        void OpenConsole()
        {
            auto* settings = finger.Find("Settings")->GetComponent<Morvane::UI::SettingsPanelUI>();
            ASSERT_NE(settings, nullptr);
            if (!settings->IsOpened())
                finger.Tap("SettingsButton");
            game.Run(0.6f);
            ASSERT_TRUE(settings->IsOpened());
            finger.Down("SettingsTitle");
            game.Run(5.05f);
            finger.Up("SettingsTitle");
            ASSERT_TRUE(DeveloperPanel::InstanceOrNull()->GetAccessPanel()->IsShown());
            finger.Tap("PasswordField", 1);
            for (const char* key : {"Key2", "Key5", "Key8", "Key0"})
                finger.Tap(key, 1);
            finger.Tap("LoginButton", 1);
            ASSERT_TRUE(Console()->IsShown());
            if (!Console()->IsOpen())
                finger.Tap("ShowQAConsoleButton");
            ASSERT_TRUE(Console()->IsOpen());
        }

        // The console's own pad: the access panel's keys have the same names.
        void TapPadKey(const std::string& key)
        {
            Engine::GameObject* pad = finger.Find("ConsoleDigitPad");
            Engine::GameObject* found = nullptr;
            for (auto* child : pad->GetTransform().Children())
                if (child->GetGameObject().Name() == key)
                    found = &child->GetGameObject();
            ASSERT_NE(found, nullptr) << key;
            Engine::UiLayout layout;
            layout.Build(game.World());
            const Engine::UiLayoutEntry* entry = layout.Find(found);
            ASSERT_NE(entry, nullptr) << key << " is not on the screen";
            glm::vec2 at = entry->ScreenArea.Center();
            game.Runtime().GetInput().PushPointer(Engine::PointerPhase::Down, at, 1);
            game.Frame();
            game.Runtime().GetInput().PushPointer(Engine::PointerPhase::Up, at, 1);
            game.Frame();
        }

        bool Shown(const std::string& name)
        {
            Engine::GameObject* object = finger.Find(name);
            return object != nullptr && object->ActiveInHierarchy();
        }

        std::string Label(const std::string& name)
        {
            Engine::GameObject* object = finger.Find(name);
            auto* text = object != nullptr ? object->GetComponent<Engine::Text>() : nullptr;
            return text != nullptr ? text->GetText() : std::string("<no text>");
        }

        nlohmann::json StoredGame()
        {
            auto tree = nlohmann::json::parse(game.Runtime().Store().GetString(SaveLoadSystem::DataKey, "{}"), nullptr, false);
            return tree.is_object() && tree.contains("Game") ? tree["Game"] : nlohmann::json();
        }
        int StoredInt(const char* field) { return StoredGame()[field]["Value"].get<int>(); }
        int Coins() { return SLS::Data()->Game.Coins.Value(); }
        int Level() { return SLS::Data()->Game.Level.Value(); }

        glm::vec3 Fog()
        {
            Engine::Color fog = Engine::RenderSettings::Of(game.World()).FogColor;
            return {fog.r, fog.g, fog.b};
        }

        // Every object under the menu's holder and whether it is on screen.
        std::map<std::string, bool> MenuWidgets()
        {
            std::map<std::string, bool> seen;
            std::function<void(Engine::GameObject&, const std::string&)> walk = [&](Engine::GameObject& at, const std::string& path)
            {
                for (auto* child : at.GetTransform().Children())
                {
                    std::string here = path + "/" + child->GetGameObject().Name();
                    seen[here] = child->GetGameObject().ActiveInHierarchy();
                    walk(child->GetGameObject(), here);
                }
            };
            walk(*MenuUI::Instance()->UIHolder(), "");
            return seen;
        }

        ShippedGame game;
        PlayerFinger finger{game};
    };

    const glm::vec3 SunsetFog(242.0f / 255.0f, 201.0f / 255.0f, 168.0f / 255.0f);
    const glm::vec3 MeadowFog(205.0f / 255.0f, 230.0f / 255.0f, 245.0f / 255.0f);

    void ExpectFog(const glm::vec3& fog, const glm::vec3& expected)
    {
        EXPECT_NEAR(fog.r, expected.r, 0.01f);
        EXPECT_NEAR(fog.g, expected.g, 0.01f);
        EXPECT_NEAR(fog.b, expected.b, 0.01f);
    }
}

TEST_F(ConsoleLevelCycle, TheConsolesWinAndLoseShowTheirScreenAndLeadOnToTheRightLevel)
{
    struct Case
    {
        const char* button;
        const char* screen;
        const char* other;
        const char* wayOn;  // tapped once it is on screen
        int coinsGained;    // the score, credited once
        int level;          // stored afterwards
        const char* scene;
        glm::vec3 fog;
    };
    const Case cases[] = {
        {"WinLevelButton", "WinContent", "LoseContent", "WinNoThanks", 100, 2, "Level2", SunsetFog},
        {"LoseLevelButton", "LoseContent", "WinContent", "LoseRestart", 0, 1, "Level1", MeadowFog},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        game = ShippedGame();
        SetUp();
        OpenConsole();
        int coins = Coins();
        ASSERT_EQ(Level(), 1);

        finger.Tap(c.button);
        game.Frame();
        EXPECT_TRUE(Shown(c.screen));
        EXPECT_FALSE(Shown(c.other));
        // The screen is the player's now: the console's panel has stepped aside, and so have the
        // settings it was reached through.
        EXPECT_FALSE(Console()->IsOpen());
        EXPECT_FALSE(finger.Find("Settings")->GetComponent<Morvane::UI::SettingsPanelUI>()->IsOpened());

        if (c.coinsGained > 0)
        {
            // Mid count-up nothing is credited; then the score lands once.
            auto* score = finger.Find("WinScoreRow")->GetComponent<Morvane::UI::UILevelScore>();
            game.Run(1.6f);
            EXPECT_GT(score->TextScore(), 0.0f);
            EXPECT_LT(score->TextScore(), static_cast<float>(c.coinsGained));
            EXPECT_EQ(Coins(), coins);
            ASSERT_TRUE(RunUntil([&] { return Coins() != coins; }, 4.0f));
            game.Run(2.0f);
            EXPECT_EQ(Coins(), coins + c.coinsGained);
            EXPECT_EQ(Label("MenuCoinsText"), std::to_string(coins + c.coinsGained));
        }
        ASSERT_TRUE(RunUntil([&] { return Shown(c.wayOn); }, 6.0f)) << c.wayOn << " never appeared";
        game.Run(0.5f);

        int storedLevelAtFade = -1;
        int fades = 0;
        Engine::Subscription fade(GameC::Instance()->OnShowFadeUI,
                                  [&]
                                  {
                                      ++fades;
                                      storedLevelAtFade = StoredInt("Level");
                                  });
        finger.Tap(c.wayOn);
        EXPECT_EQ(fades, 1);
        EXPECT_EQ(storedLevelAtFade, c.level) << "the level is saved before the fade";
        ASSERT_TRUE(RunUntil([&] { return !Shown(c.screen) && LevelScene() == c.scene; }, 6.0f));
        ASSERT_TRUE(RunUntil([&] { return Label("LevelWidgetText") == "Level " + std::to_string(c.level); }, 3.0f));
        game.Run(1.0f);
        EXPECT_EQ(LevelScene(), c.scene);
        ExpectFog(Fog(), c.fog);
        EXPECT_EQ(Level(), c.level);
        EXPECT_EQ(StoredInt("Level"), c.level);
        EXPECT_EQ(Coins(), coins + c.coinsGained);
        EXPECT_EQ(StoredInt("Coins"), coins + c.coinsGained);
        EXPECT_EQ(fades, 1);
    }
}

TEST_F(ConsoleLevelCycle, LevelJumpLoadsThroughTheFaderIntoALevelWithItsOwnLookAndSettingsGear)
{
    struct Case
    {
        const char* keys;  // on the console's digit pad
        int level;
        const char* scene;
        glm::vec3 fog;
    };
    const Case cases[] = {
        {"2", 2, "Level2", SunsetFog},
        {"1", 1, "Level1", MeadowFog},
        {"4", 4, "Level2", SunsetFog},
    };
    OpenConsole();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        if (!Console()->IsOpen())
            finger.Tap("ShowQAConsoleButton");
        finger.Tap("LevelField", 1);
        ASSERT_TRUE(Shown("ConsoleDigitPad"));
        while (!Console()->GetGameObject().GetComponentInChildren<Engine::InputField>(true)->GetText().empty())
            TapPadKey("KeyBackspace");
        for (const char* key = c.keys; *key != '\0'; ++key)
            TapPadKey(std::string("Key") + *key);
        int fades = 0;
        Engine::Subscription fade(GameC::Instance()->OnShowFadeUI, [&] { ++fades; });
        finger.Tap("LoadLevelButton", 1);
        EXPECT_EQ(fades, 1);
        EXPECT_EQ(StoredInt("Level"), c.level);
        ASSERT_TRUE(RunUntil([&] { return Label("LevelWidgetText") == "Level " + std::to_string(c.level); }, 6.0f));
        game.Run(1.0f);
        EXPECT_EQ(LevelScene(), c.scene);
        ExpectFog(Fog(), c.fog);

        // Every level's HUD has the settings gear, and it opens the panel.
        auto* settings = finger.Find("Settings")->GetComponent<Morvane::UI::SettingsPanelUI>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GetGameObject().GetScene()->Name(), c.scene);
        finger.Tap("SettingsButton");
        game.Run(0.6f);
        EXPECT_TRUE(settings->IsOpened());
        finger.Tap("SettingsCloseButton");
        game.Run(0.6f);
        EXPECT_FALSE(settings->IsOpened());
    }
}

TEST_F(ConsoleLevelCycle, AddedCoinsShowTheSamePlainNumberOnTheHudAndTheMenu)
{
    struct Case
    {
        const char* what;
        int startAt;  // set before the taps
        bool clear;
        int adds;
        int coins;
    };
    const Case cases[] = {
        {"cleared", 100, true, 0, 0},
        {"one add", 100, false, 1, 1100},
        {"cleared then three", 5, true, 3, 3000},
        {"at the top", std::numeric_limits<int>::max() - 10, false, 1, std::numeric_limits<int>::max()},
    };
    OpenConsole();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SLS::Data()->Game.Coins.SetValue(c.startAt);
        game.Frame();
        if (c.clear)
            finger.Tap("ClearCoinsButton");
        for (int i = 0; i < c.adds; ++i)
            finger.Tap("AddCoinsButton");
        game.Run(1.5f);  // past the save's quiet period
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(StoredInt("Coins"), c.coins);
        EXPECT_EQ(Label("CoinText"), std::to_string(c.coins));
        EXPECT_EQ(Label("MenuCoinsText"), std::to_string(c.coins));
    }
}

TEST_F(ConsoleLevelCycle, HidingTheUIAndShowingItAgainRestoresTheMenuExactly)
{
    struct Case
    {
        const char* what;
        const char* endButton;  // nothing: the level is being played
        float hiddenFor;
    };
    const Case cases[] = {
        {"while playing", nullptr, 1.0f},
        {"over the win screen", "WinLevelButton", 0.3f},
        {"over the lose screen", "LoseLevelButton", 0.3f},
    };
    OpenConsole();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!Console()->IsOpen())
            finger.Tap("ShowQAConsoleButton");
        if (c.endButton != nullptr)
        {
            finger.Tap(c.endButton);
            game.Run(0.8f);
            finger.Tap("ShowQAConsoleButton");
        }
        int coins = Coins();
        std::map<std::string, bool> before = MenuWidgets();
        EXPECT_TRUE(before["/LevelWidget/LevelWidgetContent"]);
        finger.Tap("ToggleMenuUIButton");
        EXPECT_EQ(Label("ToggleMenuUIText"), "Show UI");
        for (const auto& [path, shown] : MenuWidgets())
            EXPECT_FALSE(shown) << path;
        game.Run(c.hiddenFor);
        finger.Tap("ToggleMenuUIButton");
        EXPECT_EQ(Label("ToggleMenuUIText"), "Hide UI");
        std::map<std::string, bool> after = MenuWidgets();
        for (const char* flying : {"/WinScreen/WinConfetti", "/WinScreen/WinSparkles"})
        {
            before.erase(flying);
            after.erase(flying);
        }
        EXPECT_EQ(after, before);
        if (c.endButton != nullptr)
        {
            // The screen still leads on.
            const char* wayOn = std::string(c.endButton) == "WinLevelButton" ? "WinNoThanks" : "LoseRestart";
            finger.Tap("ShowQAConsoleButton");  // out of the way of the screen's buttons
            ASSERT_TRUE(RunUntil([&] { return Shown(wayOn); }, 6.0f)) << wayOn << " never appeared";
            game.Run(0.5f);
            finger.Tap(wayOn);
            ASSERT_TRUE(RunUntil([&] { return !Shown("WinContent") && !Shown("LoseContent"); }, 6.0f));
            game.Run(2.0f);
            // The win's score is paid once, the count-up cut short or not.
            EXPECT_EQ(Coins(), coins + (wayOn == std::string("WinNoThanks") ? 100 : 0));
        }
    }
}
