#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "game/core/flow/LevelsController.h"
#include "game/hud/LevelUI.h"
#include "game/level/MenuUI.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/ui/LevelUI.h"
#include "game/ui/UILevelScore.h"
#include "game/ui/WinUI.h"
#include "tests/game/endscreens/EndScreensFixture.h"

#include <vector>

namespace
{
    std::string SaveAtLevel(int level, int coins)
    {
        return R"({"Game":{"Level":{"Value":)" + std::to_string(level) + R"(},"Coins":{"Value":)" + std::to_string(coins) + "}}}";
    }
}

class LevelCycle : public EndScreensFixture
{
protected:
    static bool StickShown() { return ::LevelUI::InstanceOrNull()->MainJoystick()->GetGameObject().ActiveSelf(); }
};

TEST_F(LevelCycle, WinCountsTheScoreUpCreditsItOnceAndContinueLoadsLevelTwoInTheSunsetLook)
{
    StartGame();
    ASSERT_EQ(data->Game.Level.Value(), 1);
    ASSERT_EQ(data->Game.Coins.Value(), 100);
    EXPECT_EQ(Label("LevelWidgetText"), "Level 1");
    EXPECT_FALSE(Shown("WinContent"));

    Game().LevelEnd(true);
    game.Frame();
    EXPECT_TRUE(Shown("WinContent"));
    EXPECT_FALSE(Shown("LoseContent"));
    EXPECT_TRUE(Shown("MenuCoinsContent"));  // the coins stay in view over the screen
    // Only the reward is offered at first: the way on waits for the ad or the no-thanks delay.
    EXPECT_TRUE(Shown("WinReward"));
    EXPECT_FALSE(Shown("WinContinue"));
    EXPECT_FALSE(Shown("WinNoThanks"));

    // Mid count-up: the label climbs, nothing is credited yet.
    auto* score = Object("WinScoreRow")->GetComponent<Morvane::UI::UILevelScore>();
    game.Run(1.6f);
    EXPECT_GT(score->TextScore(), 0.0f);
    EXPECT_LT(score->TextScore(), 100.0f);
    EXPECT_EQ(data->Game.Coins.Value(), 100);

    // The coins fly to the counter and the score is credited once.
    ASSERT_TRUE(RunUntil([&] { return data->Game.Coins.Value() != 100; }, 4.0f));
    EXPECT_EQ(data->Game.Coins.Value(), 200);
    EXPECT_EQ(Label("MenuCoinsText"), "200");
    game.Run(2.0f);
    EXPECT_EQ(data->Game.Coins.Value(), 200);

    // No ad on this machine: the reward says so and changes nothing; no-thanks comes at 4 s.
    Tap("WinReward");
    EXPECT_TRUE(Shown("WinNoAd"));
    EXPECT_TRUE(Shown("WinNoThanks"));
    EXPECT_EQ(Backend().CountOf("ads", "ShowRewarded"), 1);

    // Declining goes on: the stored level grows and is written before the fade starts.
    int storedLevelAtFade = -1, coinsAtFade = -1;
    Engine::Subscription fade(Game().OnShowFadeUI,
                              [&]
                              {
                                  nlohmann::json tree = Stored();
                                  storedLevelAtFade = StoredInt(tree, "Level");
                                  coinsAtFade = StoredInt(tree, "Coins");
                              });
    Tap("WinNoThanks");
    EXPECT_EQ(storedLevelAtFade, 2);
    EXPECT_EQ(coinsAtFade, 200);
    EXPECT_EQ(data->Game.Level.Value(), 2);

    ASSERT_TRUE(RunUntil([] { return LevelScene() == "Level2"; }, 6.0f));
    ASSERT_TRUE(RunUntil([&] { return Label("LevelWidgetText") == "Level 2"; }, 3.0f));
    game.Run(1.0f);
    EXPECT_FALSE(Shown("WinContent"));
    EXPECT_FALSE(Shown("MenuCoinsContent"));
    // The Sunset look's warm fog, and a base laid out the other way round.
    Engine::Color fog = Engine::RenderSettings::Of(game.World()).FogColor;
    EXPECT_NEAR(fog.r, 242.0f / 255.0f, 0.01f);
    EXPECT_NEAR(fog.g, 201.0f / 255.0f, 0.01f);
    EXPECT_NEAR(fog.b, 168.0f / 255.0f, 0.01f);
    auto* hub = SceneController::InstanceOrNull();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->Collector(), nullptr);
    EXPECT_LT(hub->Collector()->GetTransform().Position().x, 0.0f);
    EXPECT_EQ(data->Game.Coins.Value(), 200);
}

TEST_F(LevelCycle, LoseRestartAndTheLevelWidgetReloadTheSameLevelFreshAndKeepTheSave)
{
    struct Case
    {
        const char* name;
        bool throughLoseScreen;
    };
    for (const Case& c : {Case{"lose screen", true}, Case{"level widget", false}})
    {
        SCOPED_TRACE(c.name);
        StartGame(SaveAtLevel(2, 555));
        ASSERT_EQ(LevelScene(), "Level2");
        PlayerController* before = SceneController::InstanceOrNull()->Player();
        Engine::Ref<PlayerController> oldPlayer(before);
        glm::vec3 start = before->GetTransform().Position();
        // Walk away from the spawn: level state that is not in the save.
        game.Runtime().GetInput().SetStick({0.0f, 1.0f});
        game.Run(1.5f);
        game.Runtime().GetInput().SetStick({0.0f, 0.0f});
        ASSERT_GT(glm::length(before->GetTransform().Position() - start), 1.0f);

        auto* restart = Object("LevelWidgetRestart")->GetComponent<Engine::Button>();
        if (c.throughLoseScreen)
        {
            Game().LevelEnd(false);
            game.Frame();
            ASSERT_TRUE(Shown("LoseContent"));
            EXPECT_FALSE(Shown("WinContent"));
            EXPECT_FALSE(StickShown());  // the character stands still under the screen
            game.Run(0.5f);
            Tap("LoseRestart");
        }
        else
            Tap("LevelWidgetRestart");
        // The widget's restart is off from the start of the load until the level is in.
        ASSERT_TRUE(RunUntil([&] { return !restart->Interactable; }, 3.0f));
        ASSERT_TRUE(RunUntil([&] { return oldPlayer.Get() == nullptr && LevelLoaded(); }, 6.0f));
        ASSERT_TRUE(RunUntil([&] { return restart->Interactable; }, 3.0f));
        game.Run(0.5f);

        EXPECT_EQ(LevelScene(), "Level2");
        PlayerController* after = SceneController::InstanceOrNull()->Player();
        ASSERT_NE(after, nullptr);
        EXPECT_LT(glm::length(after->GetTransform().Position() - start), 0.5f);
        EXPECT_FALSE(Shown("LoseContent"));
        EXPECT_EQ(data->Game.Level.Value(), 2);
        EXPECT_EQ(data->Game.Coins.Value(), 555);
        EXPECT_EQ(StoredInt(Stored(), "Level"), 2);
        EXPECT_EQ(StoredInt(Stored(), "Coins"), 555);
        EXPECT_EQ(Label("LevelWidgetText"), "Level 2");
        EXPECT_TRUE(StickShown());
        game = ShippedGame();
    }
}

TEST_F(LevelCycle, StoredLevelsOneToSevenCycleThroughTheTwoShippedScenes)
{
    StartGame();
    LevelsController* levels = LevelsController::InstanceOrNull();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->LevelsCount(), 2);
    struct Row
    {
        int stored;
        int offset0;
        int offset1;
    };
    // With offset 1 the first level is played once; afterwards the game stays on the last.
    const Row rows[] = {{1, 1, 1}, {2, 2, 2}, {3, 1, 2}, {4, 2, 2}, {5, 1, 2}, {6, 2, 2}, {7, 1, 2}};
    for (int offset : {0, 1})
    {
        levels->SetLevelOffset(offset);
        for (const Row& row : rows)
            EXPECT_EQ(levels->AdjustLevelNumber(row.stored), offset == 0 ? row.offset0 : row.offset1)
                << "stored level " << row.stored << ", offset " << offset;
    }
    // An offset past the last level is pulled into range, so the wrap never divides by zero.
    levels->SetLevelOffset(5);
    EXPECT_EQ(levels->LevelOffset(), 1);
}

TEST_F(LevelCycle, StoredLevelThreeLoadsTheFirstSceneAndTheCaptionShowsThree)
{
    StartGame(SaveAtLevel(3, 100));
    EXPECT_EQ(LevelScene(), "Level1");
    ASSERT_TRUE(RunUntil([&] { return Label("LevelWidgetText") == "Level 3"; }, 2.0f));
}
