#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/flow/GameC.h"
#include "game/services/AnalyticsHelper.h"
#include "game/ui/FaderBlackScreenAnimation.h"
#include "game/ui/FaderCircleAnimation.h"
#include "game/ui/FaderLogosScaleAnimation.h"
#include "game/ui/SceneFaderContoller.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestGameSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace Morvane::SceneFaders;
namespace fs = std::filesystem;

namespace
{
    nlohmann::json Stretch() { return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }

    // A main scene with the level flow and one cover animation, and one empty level.
    class FaderFixture : public ::testing::Test
    {
    protected:
        void Build(const nlohmann::json& coverObject)
        {
            AnalyticsHelper::ResetForNewRun();
            root = TestFolder("faders");
            fs::create_directories(root / "scenes");
            Write("project.json", {{"scenes", {"scenes/Main.scene.json", "scenes/Level.scene.json"}}});
            nlohmann::json main = {
                {"objects",
                 {{{"name", "Game"}, {"components", {{{"type", "GameC"}}}}},
                  {{"name", "Levels"}, {"components", {{{"type", "LevelsController"}}, {{"type", "SceneLevelsProvider"}}}}},
                  {{"name", "Save"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.5}}}}},
                  {{"name", "Fader"},
                   {"components",
                    {{{"type", "Canvas"}},
                     Stretch(),
                     {{"type", "CanvasGroup"}},
                     {{"type", "Morvane.SceneFaders.SceneFaderContoller"}, {"androidFader", {{"ref", "cover"}}}}}},
                   {"children", {coverObject}}}}}};
            Write("scenes/Main.scene.json", main);
            Write("scenes/Level.scene.json", {{"objects", {{{"name", "LevelRoot"}}}}});
            Engine::RuntimeOptions options;
            options.AssetRoot = root.string();
            options.Seed = 11;
            runtime = std::make_unique<Engine::Runtime>(options);
            std::string error;
            ASSERT_TRUE(runtime->Start(&TestGameSetup::RegisterComponents, &TestGameSetup::InstallServices, &error)) << error;
        }

        // The last test also calls this by hand, the first time before anything has been built.
        // Resetting an empty pointer does nothing, and removal errors go into the ignored code.
        void TearDown() override
        {
            runtime.reset();
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }

        void Write(const std::string& path, const nlohmann::json& json) { std::ofstream(root / path) << json.dump(2); }
        void Frame() { runtime->Frame(1.0f / 60.0f); }
        void Run(float seconds)
        {
            // Rounds to the nearest frame, so 0.15 s gives 9.
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                Frame();
        }
        Engine::GameObject* Find(const std::string& name) { return runtime->GetWorld().Find(name); }

        fs::path root;
        std::unique_ptr<Engine::Runtime> runtime;
    };

    nlohmann::json BlackScreen()
    {
        // Both text fields refer to the same object, which carries the CanvasGroup as well as the
        // Text. The timings are set here because the tests that use this cover depend on them,
        // above all the dotsSpeed of 1.
        return {{"name", "Cover"},
                {"id", "cover"},
                {"components",
                 {Stretch(),
                  {{"type", "Morvane.SceneFaders.FaderBlackScreenAnimation"},
                   {"fadeTime", 0.5},
                   {"fadeImage", {{"ref", "fadeImage"}}},
                   {"loadingTextCanvas", {{"ref", "caption"}}},
                   {"loadingText", {{"ref", "caption"}}},
                   {"dotsSpeed", 1.0}}}},
                {"children",
                 {{{"name", "FadeImage"}, {"id", "fadeImage"}, {"components", {Stretch(), {{"type", "Image"}, {"color", "#000000"}}}}},
                  {{"name", "Caption"},
                   {"id", "caption"},
                   {"components", {Stretch(), {{"type", "CanvasGroup"}}, {{"type", "Text"}, {"text", "Loading"}}}}}}}};
    }
}

TEST_F(FaderFixture, LevelLoadsOnlyUnderAFullCoverWhichLiftsAfterwards)
{
    Build(BlackScreen());
    // One list collects all three events, so their order can be checked as well as their arrival.
    std::vector<std::string> events;
    GameC* game = GameC::Instance();
    ASSERT_NE(game, nullptr);
    auto* image = Find("FadeImage")->GetComponent<Engine::Image>();
    auto* controller = Find("Fader")->GetComponent<SceneFaderContoller>();
    // Subscribed before the first frame, because the fade belongs to the start-up flow and would
    // otherwise be missed.
    game->OnShowFadeUI.Subscribe([&] { events.push_back("fade"); });
    game->OnLevelStartLoading.Subscribe(
        [&](int level)
        {
            events.push_back("start-loading " + std::to_string(level));
            EXPECT_FLOAT_EQ(image->Color().a, 1.0f);  // the screen is fully covered
        });
    game->OnLevelLoaded.Subscribe([&](int scene) { events.push_back("loaded " + std::to_string(scene)); });

    Frame();
    EXPECT_FLOAT_EQ(image->Color().a, 1.0f);  // covered from the very first frame
    EXPECT_TRUE(controller->BlocksInput());
    // Long enough for the covering, the load and the 0.5 s fade back out.
    Run(3.0f);
    // Stops the test on a wrong count, as the lines below index into the list.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "fade");
    EXPECT_EQ(events[1], "start-loading 1");
    EXPECT_EQ(events[2], "loaded 1");
    EXPECT_FLOAT_EQ(image->Color().a, 0.0f);
    EXPECT_FALSE(controller->BlocksInput());
    EXPECT_NE(Find("LevelRoot"), nullptr);

    // A restart covers again, reloads under the cover and lifts it.
    game->RestartLevel();
    // A single frame is enough for the restart to block input again, well before the fade has
    // finished.
    Frame();
    EXPECT_TRUE(controller->BlocksInput());
    Run(3.0f);
    EXPECT_EQ(events.back(), "loaded 1");
    EXPECT_FALSE(controller->BlocksInput());
}

TEST_F(FaderFixture, LoadingCaptionCyclesItsDots)
{
    Build(BlackScreen());
    auto* cover = Find("Cover")->GetComponent<FaderBlackScreenAnimation>();
    auto* caption = Find("Caption")->GetComponent<Engine::Text>();
    Engine::Time& time = runtime->GetWorld().GetTime();
    struct Case
    {
        float At;  // seconds of game time
        const char* Text;
    };
    // At one step per second the dots are the whole seconds modulo 4: 3.5 gives three, and 4.5
    // gives 4 modulo 4, so none. Sampling at half seconds stays clear of the moments when the text
    // changes.
    std::vector<Case> cases = {{0.5f, "Loading"}, {1.5f, "Loading."}, {2.5f, "Loading.."}, {3.5f, "Loading..."}, {4.5f, "Loading"}};
    for (const Case& c : cases)
    {
        // Steps to the first frame at or past the wanted time, so each case continues from where
        // the last one stopped.
        while (time.TimeSinceStart() < c.At)
            Frame();
        // Called directly, so the caption is up to date even if the cover has lifted by then.
        cover->LoadingText();
        EXPECT_EQ(caption->GetText(), c.Text) << "at " << time.TimeSinceStart();
    }
}

TEST_F(FaderFixture, CircleRowWithFadeOutEndsAtItsStartingAlpha)
{
    // The two rows differ in showFadeOut and in their target scale, so one run shows both endings:
    // flash must return to alpha 0, solid must stay at 1.
    nlohmann::json circle = {
        {"name", "Cover"},
        {"id", "cover"},
        {"components",
         {Stretch(),
          {{"type", "Morvane.SceneFaders.FaderCircleAnimation"},
           {"animationItems",
            {{{"image", {{"ref", "flash"}}},
              {"showScaleSize", 2.0},
              {"showScaleDuration", 0.4},
              {"showFadeDuration", 0.4},
              {"showFadeOut", true}},
             {{"image", {{"ref", "solid"}}}, {"showScaleSize", 3.0}, {"showScaleDuration", 0.4}, {"showFadeDuration", 0.4}}}}}}},
        {"children",
         {{{"name", "Flash"}, {"id", "flash"}, {"components", {Stretch(), {{"type", "Image"}, {"color", {1, 1, 1, 0}}}}}},
          {{"name", "Solid"}, {"id", "solid"}, {"components", {Stretch(), {{"type", "Image"}, {"color", {1, 1, 1, 0}}}}}}}}};
    Build(circle);
    Run(3.0f);  // let the start-up cover come and go first
    Engine::GameObject* coverObject = Find("Cover");
    auto* cover = coverObject->GetComponent<FaderCircleAnimation>();
    auto* flash = Find("Flash")->GetComponent<Engine::Image>();
    auto* solid = Find("Solid")->GetComponent<Engine::Image>();
    cover->HideImmediately();
    EXPECT_FALSE(coverObject->ActiveSelf());
    // HideImmediately switched the object off, and Show is called here without the controller, so
    // the test has to switch it on for the animation to run.
    coverObject->SetActive(true);
    bool done = false;
    cover->Show([&] { done = true; });
    float peak = 0.0f;
    // Forty frames are about 0.67 s, past the 0.4 s durations of both rows.
    for (int i = 0; i < 40; ++i)
    {
        Frame();
        // The flash starts and ends at alpha 0, so only the highest value on the way tells a real
        // flash from an image that was not shown.
        peak = std::max(peak, flash->Color().a);
    }
    EXPECT_TRUE(done);
    EXPECT_GT(peak, 0.8f);
    EXPECT_NEAR(flash->Color().a, 0.0f, 1e-4f);
    // Fading out does not undo the growth: the scale stays at the row's showScaleSize.
    EXPECT_FLOAT_EQ(flash->GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(solid->Color().a, 1.0f);
    EXPECT_FLOAT_EQ(solid->GetTransform().LocalScale().x, 3.0f);
}

TEST_F(FaderFixture, LogoTilesReshuffleOnHideImmediately)
{
    nlohmann::json logos = {
        {"name", "Cover"}, {"id", "cover"}, {"components", {Stretch(), {{"type", "Morvane.SceneFaders.FaderLogosScaleAnimation"}}}}};
    Build(logos);
    Run(3.0f);  // let the start-up cover come and go first
    auto* cover = Find("Cover")->GetComponent<FaderLogosScaleAnimation>();
    // The tiles are added after the start-up cover has run, so that one worked with an empty list
    // and these are untouched until HideImmediately.
    for (int i = 0; i < 12; ++i)
        cover->Items().push_back(runtime->GetWorld().CreateGameObject("Tile" + std::to_string(i)));
    // Copies the names, because the cover reorders its own list and a reference would show the new
    // order twice.
    auto order = [&]
    {
        std::vector<std::string> names;
        for (const auto& item : cover->Items())
            names.push_back(item->Name());
        return names;
    };
    auto before = order();
    cover->HideImmediately();
    auto after = order();
    // The seed set in Build is fixed, which makes the shuffle repeatable. The permutation check
    // then shows that no tile was lost or doubled.
    EXPECT_NE(before, after);
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), after.begin()));
    for (const auto& item : cover->Items())
        EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 0.0f);

    // An animated show staggers in the new order: the first tile grows first.
    bool done = false;
    cover->Show([&] { done = true; });
    // With 0.1 s between tiles, the last of the 12 cannot start before about 1.1 s, so at 0.15 s
    // it must still be at zero while the first has begun.
    Run(0.15f);
    EXPECT_GT(cover->Items().front()->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(cover->Items().back()->GetTransform().LocalScale().x, 0.0f);
    Run(2.5f);  // 12 x 0.1 s delays + 1 s
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(cover->Items().back()->GetTransform().LocalScale().x, 1.0f);
}

// Every cover must call back when it has covered the screen, or the level would never load.
TEST_F(FaderFixture, EveryCoverLetsTheLevelLoadAndLiftsAgain)
{
    // Only the type is given for each, so the covers run on their default settings with no images
    // or tiles attached, and they still have to report that they are done.
    const char* covers[] = {"FaderBlackScreenAnimation",  "FaderCircleAnimation",   "FaderLogosScaleAnimation", "FaderCloudAnimation",
                            "FaderRandomSquareAnimation", "FaderUpToDownAnimation", "FaderWaveAnimation",       "FaderWaveSquareAnimation"};
    for (const char* cover : covers)
    {
        // Adds the cover's name to failure messages, which would otherwise look alike for all
        // eight.
        SCOPED_TRACE(cover);
        // Ends the previous round's runtime and removes its directory before Build uses the same
        // path again. The last round is cleaned up by the framework's own call.
        TearDown();
        Build({{"name", "Cover"}, {"id", "cover"}, {"components", {Stretch(), {{"type", std::string("Morvane.SceneFaders.") + cover}}}}});
        int loaded = 0;
        // Subscribed on the instance of the current round, since each Build makes a new game.
        GameC::Instance()->OnLevelLoaded.Subscribe([&](int) { ++loaded; });
        Run(4.0f);
        // Exactly one load: zero means the cover did not call back, and more would mean that one
        // start loaded the level repeatedly.
        EXPECT_EQ(loaded, 1);
        EXPECT_NE(Find("LevelRoot"), nullptr);
        EXPECT_FALSE(Find("Fader")->GetComponent<SceneFaderContoller>()->BlocksInput());
    }
}
