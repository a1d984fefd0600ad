#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/level/SceneController.h"
#include "game/ui/TutorialController.h"
#include "game/ui/Tutorial_DragToMove.h"
#include "game/ui/Tutorial_TypeText.h"
#include "tests/core/PlayerFinger.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{
    std::string SaveAtLevel(int level)
    {
        nlohmann::ordered_json save;
        save["Game"]["Level"]["Value"] = level;
        return save.dump();
    }

    Morvane::UI::TutorialController* Hints(ShippedGame& game)
    {
        for (Engine::GameObject* top : game.World().GetSceneAt(0)->RootObjects())
            if (auto* hints = top->GetComponent<Morvane::UI::TutorialController>())
                return hints;
        return nullptr;
    }

    // Runs until the level is wired and has had a few frames.
    void StartLevel(ShippedGame& game)
    {
        for (int i = 0; i < 600; ++i)
        {
            game.Frame();
            if (SceneController* level = SceneController::InstanceOrNull(); level != nullptr && level->IsWired())
                break;
        }
        game.Run(0.5f);
    }

    std::vector<bool> Playing(Morvane::UI::TutorialController& hints)
    {
        std::vector<bool> shown;
        for (const auto& item : hints.Items())
            shown.push_back(item.Get() != nullptr && item->GetGameObject().ActiveSelf());
        return shown;
    }
}

// The hint at the stored level number plays while the level loads; the first touch, even one on
// the joystick, or the first move with the keys or a controller puts it away.
TEST(HandHints, TheLevelsHintPlaysUntilTheFirstTouch)
{
    Engine::Log::SetEcho(false);
    struct Case
    {
        int level;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {1, {false, true, false, false, false}},
        {2, {false, false, true, false, false}},
        {4, {false, false, false, false, true}},
        {7, {false, false, false, false, false}},  // past the list: none
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(2, &error, SaveAtLevel(c.level))) << error;
        StartLevel(game);
        Morvane::UI::TutorialController* hints = Hints(game);
        ASSERT_NE(hints, nullptr);
        ASSERT_EQ(hints->Items().size(), 5u);
        EXPECT_EQ(Playing(*hints), c.shown);

        Engine::Input& input = game.Runtime().GetInput();
        const glm::vec2 joystick(270.0f, 815.0f);
        input.PushPointer(Engine::PointerPhase::Down, joystick);
        game.Frame();
        input.PushPointer(Engine::PointerPhase::Up, joystick);
        game.Frame();
        EXPECT_EQ(Playing(*hints), std::vector<bool>(5, false));

        // A player at the keys or on a game controller never touches the screen: moving counts.
        hints->ShowTutorial(c.level);
        input.SetStick(glm::vec2(0.0f, 1.0f));
        game.Frame();
        input.SetStick(glm::vec2(0.0f));
        EXPECT_EQ(Playing(*hints), std::vector<bool>(5, false));
    }
}

TEST(HandHints, TheFigureOfEightRunsThroughItsCentreAndStaysInsideItsScale)
{
    for (float focal : {0.0f, 1.0f, 110.0f})
    {
        SCOPED_TRACE(focal);
        const auto points = Morvane::UI::Tutorial_DragToMove::BernoulliLemniscate(focal);
        const float scale = std::sqrt(2.0f) * focal;
        ASSERT_EQ(points.size(), 63u) << "0, 0.1, ... 6.2";
        EXPECT_NEAR(points.front().x, scale, 1e-4f);
        EXPECT_NEAR(points.front().y, 0.0f, 1e-4f);
        // t = 1.6 is next to π/2, where the curve crosses its centre.
        EXPECT_NEAR(points[16].x, 0.0f, 0.05f * std::max(scale, 1.0f));
        // t = 3.1 is next to π: the far loop's tip.
        EXPECT_NEAR(points[31].x, -scale, 0.01f * std::max(scale, 1.0f));
        for (const glm::vec2& p : points)
        {
            EXPECT_LE(std::abs(p.x), scale + 1e-4f);
            EXPECT_LE(std::abs(p.y), scale * 0.5f + 1e-4f);
            // Every point lies on (x² + y²)² = 2a²(x² − y²) with a the focal distance.
            const float left = (p.x * p.x + p.y * p.y) * (p.x * p.x + p.y * p.y);
            const float right = 2.0f * focal * focal * (p.x * p.x - p.y * p.y);
            EXPECT_NEAR(left, right, 1e-3f * std::max(1.0f, scale * scale * scale * scale));
        }
    }
}

TEST(HandHints, TypedTextCountsCharactersNotBytes)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> characters;
    };
    const Case cases[] = {
        {"", {}},
        {"Go", {"G", "o"}},
        {"拿起果汁！", {"拿", "起", "果", "汁", "！"}},
        {"Lv 2 升级", {"L", "v", " ", "2", " ", "升", "级"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Morvane::UI::Tutorial_TypeText::Characters(c.text), c.characters) << c.text;
}

TEST(HandHints, TheTypedHintWritesItsWholeTextAgainEachTimeItPlays)
{
    Engine::Log::SetEcho(false);
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(2, &error, SaveAtLevel(4))) << error;
    StartLevel(game);
    Morvane::UI::TutorialController* hints = Hints(game);
    ASSERT_NE(hints, nullptr);
    auto* typing = dynamic_cast<Morvane::UI::Tutorial_TypeText*>(hints->Items()[4].Get());
    ASSERT_NE(typing, nullptr);
    Engine::Text* label = typing->GetGameObject().GetComponentInChildren<Engine::Text>();
    ASSERT_NE(label, nullptr);
    const std::string whole = "按住并拖动来移动";
    game.Run(1.0f);
    EXPECT_EQ(label->GetText(), whole) << "typed out since the level began loading";
    typing->Play();
    EXPECT_EQ(label->GetText(), "");
    game.Run(0.2f);
    const std::string part = label->GetText();
    EXPECT_LT(part.size(), whole.size()) << "still typing";
    EXPECT_EQ(whole.compare(0, part.size(), part), 0);
    // Stopped halfway and played again: it types the whole text, not the part it had reached.
    typing->Stop();
    EXPECT_EQ(label->GetText(), whole);
    typing->Play();
    game.Run(2.0f);
    EXPECT_EQ(label->GetText(), whole);
}

// The hints teach moving. Tapping buttons is not moving: the restarted level shows its hint again.
// Walking to the first machine and buying it is, and the save says so: from then on no level start
// shows a hint, after a restart or on the next level.
TEST(HandHints, TheyStopForGoodOnceThePlayerHasBoughtTheFirstMachine)
{
    Engine::Log::SetEcho(false);
    const std::vector<bool> none(5, false);
    for (int level : {1, 2})
    {
        SCOPED_TRACE(level);
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(2, &error, SaveAtLevel(level))) << error;
        StartLevel(game);
        Morvane::UI::TutorialController* hints = Hints(game);
        ASSERT_NE(hints, nullptr);
        PlayerFinger finger(game);
        const std::vector<bool> shown = Playing(*hints);
        ASSERT_NE(shown, none);

        game.Run(2.5f);  // the fader has uncovered the level
        finger.Tap("SettingsButton");
        game.Run(0.6f);
        finger.Tap("SettingsCloseButton");
        game.Run(0.6f);
        finger.Tap("LevelWidgetRestart");
        game.Run(6.0f);
        ASSERT_TRUE(SceneController::InstanceOrNull() != nullptr && SceneController::InstanceOrNull()->IsWired());
        EXPECT_EQ(Playing(*hints), shown) << "only buttons were tapped";

        SLS::Data()->Game.IsPurchaseTutorialComplete.SetValue(true);
        finger.Tap("LevelWidgetRestart");
        game.Run(6.0f);
        ASSERT_TRUE(SceneController::InstanceOrNull() != nullptr && SceneController::InstanceOrNull()->IsWired());
        EXPECT_EQ(Playing(*hints), none);
    }
    // Returning players' saves: the flag, or a machine bought in a game that stopped before the
    // flag was written.
    for (bool flag : {true, false})
    {
        SCOPED_TRACE(flag);
        nlohmann::ordered_json save;
        save["Game"]["Level"]["Value"] = 2;
        save["Game"]["IsPurchaseTutorialComplete"]["Value"] = flag;
        if (!flag)
            save["UpgradeData"]["ExtractorsData"]["Extractors"] =
                nlohmann::json::array({{{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}}});
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(2, &error, save.dump())) << error;
        StartLevel(game);
        EXPECT_EQ(Playing(*Hints(game)), none);
    }
}
