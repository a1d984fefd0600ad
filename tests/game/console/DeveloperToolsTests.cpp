#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DigitPad.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/console/AccessPanel.h"
#include "game/console/DeveloperPanel.h"
#include "game/console/DeveloperPanelEnabler.h"
#include "game/console/FPSCounter.h"
#include "game/console/LogViewer.h"
#include "game/console/QAConsole.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/hud/PopUpUI.h"
#include "game/level/MenuUI.h"
#include "game/ui/SettingsPanelUI.h"
#include "tests/core/PlayerFinger.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // The shipped game with its level loaded; every press goes through the window's input path.
    class DeveloperToolsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            std::string error;
            ASSERT_TRUE(game.Start(11, &error)) << error;
            game.Run(3.0f);
            ASSERT_NE(DeveloperPanel::InstanceOrNull(), nullptr);
            settings = finger.Find("Settings")->GetComponent<Morvane::UI::SettingsPanelUI>();
            ASSERT_NE(settings, nullptr);
        }

        AccessPanel* Access() { return DeveloperPanel::InstanceOrNull()->GetAccessPanel(); }
        QAConsole* Console() { return DeveloperPanel::InstanceOrNull()->GetQAConsole(); }
        LogViewer* Viewer() { return DeveloperPanel::InstanceOrNull()->Reporter(); }

        void OpenSettings()
        {
            if (!settings->IsOpened())
                finger.Tap("SettingsButton");
            game.Run(0.6f);
        }

        // Holds the settings title for this many frames (the press's own frame included), then lets go.
        void HoldTitle(int frames)
        {
            finger.Down("SettingsTitle");
            for (int i = 1; i < frames; ++i)
                game.Frame();
            finger.Up("SettingsTitle");
        }

        // The access panel by the five-second hold, then the code typed on its digit pad by a finger.
        void EnterTools()
        {
            OpenSettings();
            HoldTitle(5 * 60 + 2);
            ASSERT_TRUE(Access()->IsShown());
            finger.Tap("PasswordField", 1);
            ASSERT_TRUE(finger.Find("AccessDigitPad")->ActiveSelf());
            for (const char* key : {"Key2", "Key5", "Key8", "Key0"})
                finger.Tap(key, 1);
            finger.Tap("LoginButton", 1);
            ASSERT_TRUE(Console()->IsShown());
        }

        nlohmann::json StoredGame()
        {
            auto tree = nlohmann::json::parse(game.Runtime().Store().GetString(SaveLoadSystem::DataKey, "{}"), nullptr, false);
            return tree.is_object() && tree.contains("Game") ? tree["Game"] : nlohmann::json();
        }

        ShippedGame game;
        PlayerFinger finger{game};
        Morvane::UI::SettingsPanelUI* settings = nullptr;
    };

    struct HoldCase
    {
        const char* Name;
        float TimeScale;
        int Frames;  // at 60 frames a second
        bool Shown;
    };
}

TEST_F(DeveloperToolsTest, OnlyAFullHoldWithTheSettingsOpenShowsTheAccessPanel)
{
    const HoldCase cases[] = {
        {"4.9 s", 1.0f, 294, false},
        {"the last frame before 5 s", 1.0f, 299, false},
        {"time stands still", 0.0f, 600, false},
        {"5 s", 1.0f, 302, true},
    };
    for (const HoldCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        OpenSettings();
        game.World().GetTime().SetTimeScale(c.TimeScale);
        HoldTitle(c.Frames);
        game.Run(0.5f);
        game.World().GetTime().SetTimeScale(1.0f);
        EXPECT_EQ(Access()->IsShown(), c.Shown);
        EXPECT_FALSE(Console()->IsShown());
    }
}

// The closed panel hides its title; a press that reaches the element anyway (another layout)
// must still mean nothing.
TEST_F(DeveloperToolsTest, HoldWithTheSettingsClosedDoesNothing)
{
    auto* enabler = finger.Find("SettingsTitle")->GetComponent<DeveloperPanelEnabler>();
    ASSERT_FALSE(settings->IsOpened());
    enabler->OnPointerDown({});
    EXPECT_FALSE(enabler->Holding());
    game.Run(6.0f);
    enabler->OnPointerUp({});
    EXPECT_FALSE(Access()->IsShown());
}

TEST_F(DeveloperToolsTest, HoldWithoutTheToolsInTheGameDoesNothing)
{
    OpenSettings();
    Engine::GameObject* tools = finger.Find("DeveloperTools");
    game.World().Destroy(tools);
    game.Frame();
    ASSERT_EQ(DeveloperPanel::InstanceOrNull(), nullptr);
    int errors = Engine::Log::CountOf(Engine::LogLevel::Error);
    HoldTitle(400);
    game.Run(0.5f);
    EXPECT_FALSE(finger.Find("SettingsTitle")->GetComponent<DeveloperPanelEnabler>()->Holding());
    EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Error), errors);
}

TEST_F(DeveloperToolsTest, WrongCodesKeepThePanelAndTheRightOneOpensTheTools)
{
    OpenSettings();
    HoldTitle(5 * 60 + 2);
    ASSERT_TRUE(Access()->IsShown());
    int warnings = Engine::Log::CountOf(Engine::LogLevel::Warning);
    // Typed with keys, as on a desktop: the text input path.
    for (const char* wrong : {"", "1234", "258", "0852"})
    {
        SCOPED_TRACE(wrong);
        finger.Tap("PasswordField");
        Access()->PasswordInputField()->SetText("");
        finger.Type(wrong);
        finger.Tap("LoginButton");
        EXPECT_TRUE(Access()->IsShown());
        EXPECT_FALSE(Console()->IsShown());
        EXPECT_FALSE(Viewer()->IsShown());
    }
    EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Warning), warnings);  // no message, no counter
    // The field takes four digits and nothing else: the fifth and the letters never arrive.
    finger.Tap("PasswordField", 1);  // a finger brings up the digit pad
    for (int i = 0; i < 4; ++i)
        finger.Tap("KeyBackspace", 1);
    EXPECT_EQ(Access()->PasswordInputField()->GetText(), "");
    finger.Type("25a8 07");
    EXPECT_EQ(Access()->PasswordInputField()->GetText(), "2580");
    EXPECT_EQ(Access()->PasswordInputField()->DisplayedText().substr(0, 4), "****");
    EXPECT_EQ(Engine::Log::CountContaining("2580"), 0);
    finger.Tap("LoginButton");
    EXPECT_FALSE(Access()->IsShown());
    EXPECT_TRUE(Console()->IsShown());
    EXPECT_TRUE(Viewer()->IsShown());

    // Leaving closes both; the next opening asks again, with an empty field.
    finger.Tap("ExitToolsButton");
    EXPECT_FALSE(Console()->IsShown());
    EXPECT_FALSE(Viewer()->IsShown());
    HoldTitle(5 * 60 + 2);
    EXPECT_TRUE(Access()->IsShown());
    EXPECT_EQ(Access()->PasswordInputField()->GetText(), "");
    finger.Tap("AccessCloseButton");
    EXPECT_FALSE(Access()->IsShown());
}

TEST_F(DeveloperToolsTest, ConsoleEndsTheLevelAndChangesTheCoins)
{
    EnterTools();
    finger.Tap("ShowQAConsoleButton");
    EXPECT_TRUE(Console()->IsOpen());
    EXPECT_EQ(finger.Find("SceneNameText")->GetComponent<Engine::Text>()->GetText(), "SCENE NAME: Level1");
    EXPECT_EQ(finger.Find("SceneNumberText")->GetComponent<Engine::Text>()->GetText(), "SCENE NUMBER IN BUILD: 1");
    EXPECT_EQ(finger.Find("BuildVersionText")->GetComponent<Engine::Text>()->GetText().rfind("BUILD VERSION: ", 0), 0u);

    std::vector<bool> ends;
    Engine::Subscription heard(GameC::Instance()->OnLevelEnd, [&](bool won) { ends.push_back(won); });
    // Each end leaves the screen to its end screen: the panel closes and is opened again.
    finger.Tap("WinLevelButton");
    EXPECT_FALSE(Console()->IsOpen());
    finger.Tap("ShowQAConsoleButton");
    finger.Tap("LoseLevelButton");
    EXPECT_FALSE(Console()->IsOpen());
    finger.Tap("ShowQAConsoleButton");
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
    EXPECT_EQ(MenuUI::Instance()->LevelEndsSeen(), 2);

    // The pad's pop-up, opened as standing on the pad would, so its buy buttons are live.
    finger.Find("PlayerUpgradeUI")->GetComponent<PopUpUI>()->Show();
    game.Run(0.6f);
    Engine::Text* coins = finger.Find("CoinText")->GetComponent<Engine::Text>();
    int before = SLS::Data()->Game.Coins.Value();
    finger.Tap("AddCoinsButton");
    EXPECT_EQ(SLS::Data()->Game.Coins.Value(), before + 1000);
    game.Run(1.5f);  // past the save's quiet period
    EXPECT_EQ(StoredGame()["Coins"]["Value"], before + 1000);
    EXPECT_EQ(coins->GetText(), "1100");

    finger.Tap("ClearCoinsButton");
    game.Run(1.5f);
    EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 0);
    EXPECT_EQ(StoredGame()["Coins"]["Value"], 0);
    EXPECT_EQ(coins->GetText(), "0");
    const char* buyButtons[] = {"PlayerSpeedButton", "PlayerStrengthButton", "PlayerCapacityButton"};
    for (const char* buy : buyButtons)
        EXPECT_FALSE(finger.Find(buy)->GetComponent<Engine::Button>()->Interactable) << buy;
    for (int i = 0; i < 5; ++i)
        Console()->AddCoins();
    for (const char* buy : buyButtons)
        EXPECT_TRUE(finger.Find(buy)->GetComponent<Engine::Button>()->Interactable) << buy;
}

TEST_F(DeveloperToolsTest, FrameCounterAndTheGamesUIToggle)
{
    EnterTools();
    finger.Tap("ShowQAConsoleButton");
    Engine::GameObject* counter = finger.Find("FPSCounter");
    EXPECT_FALSE(counter->ActiveSelf());
    finger.Tap("ShowFPSButton");
    game.Run(0.2f);
    EXPECT_TRUE(counter->ActiveSelf());
    int rate = counter->GetComponent<FPSCounter>()->AverageFramerate();
    EXPECT_GE(rate, 59);
    EXPECT_LE(rate, 60);
    EXPECT_EQ(counter->GetComponent<Engine::Text>()->GetText(), std::to_string(rate) + " FPS");
    finger.Tap("ShowFPSButton");
    EXPECT_FALSE(counter->ActiveSelf());

    // What the menu holds keeps its own state through a hide and a show.
    Engine::GameObject* holder = MenuUI::Instance()->UIHolder();
    Engine::GameObject* shown = game.World().CreateGameObject("Shown");
    Engine::GameObject* hidden = game.World().CreateGameObject("Hidden");
    shown->GetTransform().SetParent(&holder->GetTransform());
    hidden->GetTransform().SetParent(&holder->GetTransform());
    hidden->SetActive(false);
    Engine::Text* caption = finger.Find("ToggleMenuUIText")->GetComponent<Engine::Text>();
    EXPECT_EQ(caption->GetText(), "Hide UI");
    finger.Tap("ToggleMenuUIButton");
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_FALSE(shown->ActiveInHierarchy());
    EXPECT_EQ(caption->GetText(), "Show UI");
    finger.Tap("ToggleMenuUIButton");
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_TRUE(shown->ActiveInHierarchy());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(caption->GetText(), "Hide UI");

    // Leaving the tools with the level field still focused: the keyboard's typing goes nowhere.
    finger.Tap("LevelField");
    auto* field = finger.Find("LevelField")->GetComponent<Engine::InputField>();
    EXPECT_TRUE(field->IsFocused());
    finger.Tap("ExitToolsButton");
    EXPECT_FALSE(field->IsFocused());
    finger.Type("42");
    EXPECT_EQ(field->GetText(), "");
}

namespace
{
    struct LevelCase
    {
        const char* Typed;
        bool Loads;
        int Stored;         // the stored level afterwards
        const char* Scene;  // the level scene it maps onto
    };
}

// Any integer is stored and reloads through the fader; the level flow maps it onto the levels
// there are. What does not parse changes nothing.
TEST_F(DeveloperToolsTest, LevelJumpStoresTheNumberAndReloadsThroughTheFader)
{
    EnterTools();
    const LevelCase cases[] = {
        {"", false, 1, "Level1"},   {"-", false, 1, "Level1"}, {"2", true, 2, "Level2"},
        {"-3", true, -3, "Level1"}, {"0", true, 0, "Level1"},  {"999", true, 999, "Level1"},
    };
    for (const LevelCase& c : cases)
    {
        SCOPED_TRACE(c.Typed);
        if (!Console()->IsOpen())
            finger.Tap("ShowQAConsoleButton");
        std::vector<int> loading;
        Engine::Subscription heard(GameC::Instance()->OnLevelStartLoading, [&](int level) { loading.push_back(level); });
        finger.Tap("LevelField");
        Console()->GetGameObject().GetComponentInChildren<Engine::InputField>(true)->SetText("");
        finger.Type(c.Typed);
        finger.Tap("LoadLevelButton");
        EXPECT_EQ(Console()->IsOpen(), !c.Loads);
        game.Run(3.0f);
        EXPECT_EQ(SLS::Data()->Game.Level.Value(), c.Stored);
        EXPECT_EQ(StoredGame()["Level"]["Value"], c.Stored);
        EXPECT_EQ(loading, c.Loads ? std::vector<int>{c.Stored} : std::vector<int>{});
        // The level is back, whatever the number.
        ASSERT_EQ(game.World().SceneCount(), 2);
        EXPECT_EQ(game.World().GetSceneAt(1)->Name(), c.Scene);
        EXPECT_TRUE(Console()->IsShown());
    }
}

TEST_F(DeveloperToolsTest, LogViewerShowsColouredLinesScrollsAndClears)
{
    EnterTools();
    Engine::Text* lines = Viewer()->LinesText();
    Engine::Log::Warning("Viewer check - a warning");
    game.Frame();
    EXPECT_NE(lines->GetText().find("<color=#FFC83D>Viewer check - a warning</color>"), std::string::npos);
    for (int i = 0; i < 30; ++i)
        Engine::Log::Info("Viewer check - line " + std::to_string(i));
    game.Frame();
    EXPECT_NE(lines->GetText().find("line 29"), std::string::npos);
    finger.Tap("LogUpButton");
    EXPECT_EQ(Viewer()->ScrollOffset(), 6);
    EXPECT_EQ(lines->GetText().find("line 29"), std::string::npos);
    EXPECT_NE(lines->GetText().find("line 23"), std::string::npos);
    finger.Tap("LogDownButton");
    EXPECT_EQ(Viewer()->ScrollOffset(), 0);
    finger.Tap("LogClearButton");
    EXPECT_EQ(Viewer()->LineCount(), 0);
    EXPECT_EQ(lines->GetText(), "");
    EXPECT_GT(Engine::Log::CountContaining("Viewer check - line"), 0);  // the engine's log keeps them
    Engine::Log::Error("Viewer check - after clearing");
    game.Frame();
    EXPECT_EQ(lines->GetText(), "<color=#FF5A4F>Viewer check - after clearing</color>\n");

    // A long line folds onto rows of its own colour (62 columns here): at a space where there is
    // one, and never inside a wide character.
    finger.Tap("LogClearButton");
    Engine::Log::Warning(std::string(60, 'a') + "弹药用完了" + std::string(50, 'b'));
    Engine::Log::Info(std::string(40, 'x') + " " + std::string(30, 'y'));
    game.Frame();
    EXPECT_EQ(Viewer()->LineCount(), 4);
    const std::string warning = "<color=#FFC83D>", info = "<color=#FFFFFF>", end = "</color>\n";
    EXPECT_EQ(lines->GetText(), warning + std::string(60, 'a') + "弹" + end + warning + "  药用完了" + std::string(50, 'b') + end + info +
                                    std::string(40, 'x') + end + info + "  " + std::string(30, 'y') + end);
}
