#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/flow/GameC.h"
#include "game/core/flow/LevelsController.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/level/MenuUI.h"
#include "game/level/SceneController.h"
#include "game/ui/SceneFaderContoller.h"
#include "tests/game/GameTest.h"
#include "tests/game/LevelProject.h"
#include "tests/game/TempFolder.h"
#include "tests/game/TestInstantFader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // Holds the level alone; the save system fills in the other fields with their defaults. Level
    // 7 gives {"Game":{"Level":{"Value":7}}}.
    std::string StoredLevelDocument(int level) { return R"({"Game":{"Level":{"Value":)" + std::to_string(level) + "}}}"; }

    // The component type is a parameter because the real main scene and the written test project
    // put different faders on an object of the same name. Returns null when the object or that
    // component is absent.
    template <class Fader>
    Fader* FindFader(Engine::World& world)
    {
        Engine::GameObject* object = world.Find("SceneFader");
        return object != nullptr ? object->GetComponent<Fader>() : nullptr;
    }

}

class LevelFlowTest : public GameTest
{
protected:
    // The log is process-wide and the listener captures this fixture, so it must be removed before
    // the fixture goes away. Removing it first also keeps messages logged while the run ends out
    // of the list.
    void TearDown() override
    {
        if (logListener != 0)
            Engine::Log::RemoveListener(logListener);
        GameTest::TearDown();
    }

    // The document has to be in the store before Start, because the save system reads it while
    // scene 0 wakes. An empty document leaves the key unset, as on a fresh install. A failed Start
    // is recorded as a test failure but the run is still returned.
    GameRuntime& StartLevels(const LevelProject& project, const std::string& document = "")
    {
        assets = std::make_unique<TempFolder>();
        project.WriteTo(*assets);
        GameRuntime& run = NewGame(assets->Path());
        if (!document.empty())
            run.Store().SetString(SaveLoadSystem::DataKey, document);
        EXPECT_TRUE(run.Start()) << run.Error();
        return run;
    }

    // Records the level cycle as it happens, with the save writes where they matter.
    void Watch(GameRuntime& run)
    {
        // The assertions below leave only Watch when they fail, not the calling test, so later
        // checks in that test still run.
        events.clear();
        GameC* game = GameC::InstanceOrNull();
        ASSERT_NE(game, nullptr);
        // The write count is read inside the callback, so the entry shows how many saves had
        // happened at that very moment.
        game->OnInitCompleted.Subscribe([this, &run] { events.push_back("InitCompleted writes=" + Writes(run)); });
        game->OnShowFadeUI.Subscribe([this, &run] { events.push_back("ShowFadeUI writes=" + Writes(run)); });
        game->OnLevelStartLoading.Subscribe([this](int level) { events.push_back("StartLoading:" + std::to_string(level)); });
        game->OnLevelLoaded.Subscribe([this](int scene) { events.push_back("GameLoaded:" + std::to_string(scene)); });
        game->OnLevelEnd.Subscribe([this](bool won) { events.push_back(won ? "LevelEnd:won" : "LevelEnd:lost"); });
        LevelsController* levels = LevelsController::InstanceOrNull();
        ASSERT_NE(levels, nullptr);
        levels->OnLevelLoadingStart.Subscribe([this] { events.push_back("LoadingStart"); });
        levels->OnLevelLoaded.Subscribe([this](int scene) { events.push_back("LevelsLoaded:" + std::to_string(scene)); });
        // Tests that loop over several runs call Watch again. Without this removal the earlier
        // listener would stay in the process-wide log and each analytics line would be recorded
        // twice.
        if (logListener != 0)
            Engine::Log::RemoveListener(logListener);
        logListener = Engine::Log::AddListener(
            [this](const Engine::LogEntry& entry)
            {
                // Searching backwards from position 0 can only match at the start, so this is a
                // prefix test. The Init line is left out of the recorded cycle.
                if (entry.Message.rfind("Analytics - ", 0) == 0 && entry.Message != "Analytics - Init")
                    events.push_back("log:" + entry.Message);
            });
        Engine::Haptics::Backend haptics;
        haptics.Play = [this](Engine::HapticPreset preset)
        {
            events.push_back(std::string("haptic:") + Engine::HapticPresetName(preset));
            return true;
        };
        run.Runtime().GetHaptics().SetBackend(haptics);
    }

    // Matches by prefix, so "GameLoaded:" counts loads of any scene and "ShowFadeUI" matches
    // whatever write count follows it. A full entry is a prefix too: "GameLoaded:1" would also
    // count "GameLoaded:10", which cannot come up with five levels.
    int CountOf(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    // The number is a total since events was last cleared, not a number of further loads: after
    // the first load, waiting for the next one means passing 2. Gives up after 300 frames, which
    // is 5 seconds of game time.
    bool WaitForLoads(GameRuntime& run, int loads)
    {
        return run.StepUntil([&] { return CountOf("GameLoaded:") >= loads; }, 300) > 0;
    }

    static std::string Writes(GameRuntime& run) { return std::to_string(run.Saves().WriteCount()); }

    std::unique_ptr<TempFolder> assets;
    std::vector<std::string> events;
    int logListener = 0;
};

TEST_F(LevelFlowTest, LevelNumbersWrapLikeTheWorkedTable)
{
    // With five levels and offset 0 the whole set repeats, so 6 gives 1 and 12 gives 2. With
    // offset 2 the first two levels are played once and only 3 to 5 repeat, so 6 gives 3, 8 gives
    // 5 and 9 gives 3 again.
    struct Row
    {
        int stored;
        int offset0;
        int offset2;
    };
    const Row rows[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4},  {5, 5, 5}, {6, 1, 3},
                        {7, 2, 4}, {8, 3, 5}, {9, 4, 3}, {10, 5, 4}, {12, 2, 3}};
    for (int offset : {0, 2})
    {
        LevelProject project;
        project.LevelOffset = offset;
        StartLevels(project);
        LevelsController* levels = LevelsController::InstanceOrNull();
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->LevelsCount(), 5);
        ASSERT_EQ(levels->LevelOffset(), offset);
        for (const Row& row : rows)
            EXPECT_EQ(levels->AdjustLevelNumber(row.stored), offset == 0 ? row.offset0 : row.offset2)
                << "stored level " << row.stored << ", offset " << offset;
    }
}

TEST_F(LevelFlowTest, FreshStartRunsTheLevelCycleInOrder)
{
    GameRuntime& run = NewGame();
    ASSERT_TRUE(run.Start()) << run.Error();
    Watch(run);
    auto* fader = FindFader<Morvane::SceneFaders::SceneFaderContoller>(run.World());
    ASSERT_NE(fader, nullptr);
    // The provider's event reaches the level controller first, which relays it to GameC.
    bool coveredWhileLoading = false;
    // Both flags are sampled inside the event, since the cover lifts and the state moves on in
    // later frames. They start as false, so they also fail the test if the event never comes.
    bool wiredWhenLoaded = false;
    LevelsController::InstanceOrNull()->OnLevelLoaded.Subscribe(
        [&](int)
        {
            coveredWhileLoading = fader->BlocksInput();
            SceneController* level = SceneController::InstanceOrNull();
            wiredWhenLoaded = level != nullptr && level->IsWired();
        });

    // WaitForLoads stops at the end of the frame that recorded GameLoaded, so the haptic listed
    // after it has to come in that same frame for the lists to match.
    ASSERT_TRUE(WaitForLoads(run, 1));
    const std::vector<std::string> expected = {
        "InitCompleted writes=0",  // nothing is written before the deferred start-up step
        "ShowFadeUI writes=1",    "log:Analytics - StartLevel:1", "StartLoading:1", "LoadingStart", "LevelsLoaded:1",
        "GameLoaded:1",           "haptic:light impact",
    };
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(coveredWhileLoading);
    EXPECT_TRUE(wiredWhenLoaded) << "the level wires itself before OnLevelLoaded";
    EXPECT_GT(run.StepUntil([&] { return !fader->BlocksInput(); }, 120), 0) << "the cover lifts once the level has loaded";
    EXPECT_EQ(run.World().GetTime().TargetFrameRate(), 60);

    SceneController* level = SceneController::InstanceOrNull();
    ASSERT_NE(level, nullptr);
    // Scene 0 is the main scene, so build number 1 is the first level. The level must own its
    // controller and also be the active scene.
    EXPECT_EQ(level->GetGameObject().GetScene()->BuildIndex(), 1);
    EXPECT_EQ(run.World().ActiveScene()->BuildIndex(), 1);
}

TEST_F(LevelFlowTest, StoredLevelPicksTheSceneAndOnLevelLoadedCarriesItsBuildNumber)
{
    struct Case
    {
        int stored;
        int offset;
        int scene;
    };
    // Two numbers are told apart here: the stored level, which keeps counting, and the scene it
    // maps to. Stored 7 with offset 2 is announced as 7 but loads scene 4, while stored 3 lies
    // within the five levels and loads scene 3.
    for (const Case& c : {Case{7, 2, 4}, Case{6, 0, 1}, Case{12, 2, 3}, Case{3, 0, 3}})
    {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", offset " + std::to_string(c.offset));
        LevelProject project;
        project.LevelOffset = c.offset;
        GameRuntime& run = StartLevels(project, StoredLevelDocument(c.stored));
        Watch(run);
        ASSERT_TRUE(WaitForLoads(run, 1));

        EXPECT_EQ(CountOf("StartLoading:" + std::to_string(c.stored)), 1) << "the stored number goes out unadjusted";
        EXPECT_EQ(CountOf("GameLoaded:" + std::to_string(c.scene)), 1);
        // Each level scene has its own marker object, so finding exactly the expected one shows
        // that the right scene was loaded and no other level with it.
        for (int level = 1; level <= project.Levels; ++level)
            EXPECT_EQ(run.World().Find(LevelProject::MarkerName(level)) != nullptr, level == c.scene) << "level " << level;
        EXPECT_EQ(SLS::Data()->Game.Level.Value(), c.stored) << "the stored level is never wrapped";
    }
}

TEST_F(LevelFlowTest, NextLevelAnnouncesTheNewLevelBeforeSavingAndFading)
{
    GameRuntime& run = StartLevels(LevelProject{});
    Watch(run);
    ASSERT_TRUE(WaitForLoads(run, 1));
    // The Ref turns false once its object is destroyed, which lets the test check the unloading
    // later without touching a dead pointer.
    Engine::Ref<Engine::GameObject> oldMarker(run.World().Find(LevelProject::MarkerName(1)));
    ASSERT_TRUE(oldMarker);

    // Parsing throws on an empty document, so this may only be called once the start-up write has
    // been made. The completed first load ensures that.
    auto storedLevel = [&]
    {
        nlohmann::json document = nlohmann::json::parse(run.StoredDocument());
        return document["Game"]["Level"]["Value"].get<int>();
    };
    std::vector<std::string> order;
    SLS::Data()->Game.Level.OnValueChanged.Subscribe(
        [&](int level) { order.push_back("Level=" + std::to_string(level) + " stored=" + std::to_string(storedLevel())); });
    GameC::InstanceOrNull()->OnShowFadeUI.Subscribe([&] { order.push_back("ShowFadeUI stored=" + std::to_string(storedLevel())); });
    // The start-up write's quiet period still runs, so only NextLevel's own save can write.
    ASSERT_GT(run.Saves().Delay(), 0.0f);

    // Runs without a frame in between, so the order below is that of the call itself. The value
    // event still sees 1 in the store because the quiet period holds its write back; NextLevel
    // then saves, and the fade event sees 2.
    GameC::InstanceOrNull()->NextLevel();
    EXPECT_EQ(order, (std::vector<std::string>{"Level=2 stored=1", "ShowFadeUI stored=2"}));

    ASSERT_TRUE(WaitForLoads(run, 2));
    EXPECT_EQ(events.back(), "haptic:light impact");
    EXPECT_EQ(CountOf("GameLoaded:2"), 1);
    EXPECT_FALSE(oldMarker) << "the previous level scene is unloaded";
    EXPECT_NE(run.World().Find(LevelProject::MarkerName(2)), nullptr);
    // The main scene stays loaded beside the current level, hence two.
    EXPECT_EQ(run.World().SceneCount(), 2);
}

TEST_F(LevelFlowTest, RestartLevelReloadsTheSameSceneAfresh)
{
    GameRuntime& run = NewGame();
    ASSERT_TRUE(run.Start()) << run.Error();
    Watch(run);
    ASSERT_TRUE(WaitForLoads(run, 1));
    // The reloaded scene has the same build number and object names, so only the lapsed references
    // and a new instance id can show that the level was really rebuilt.
    Engine::Ref<Engine::GameObject> oldLevel(run.World().Find("Level"));
    Engine::Ref<SceneController> oldController(SceneController::InstanceOrNull());
    ASSERT_TRUE(oldLevel);
    ASSERT_TRUE(oldController);
    const int oldId = oldLevel->GetInstanceID();
    const int writes = run.Saves().WriteCount();

    GameC::InstanceOrNull()->RestartLevel();
    // The level number does not change on a restart, so this write comes from an explicit save and
    // not from a changed value.
    EXPECT_EQ(run.Saves().WriteCount(), writes + 1) << "restart saves at once";
    // One fade from start-up and one raised inside the RestartLevel call, before another frame
    // runs.
    EXPECT_EQ(CountOf("ShowFadeUI"), 2);

    ASSERT_TRUE(WaitForLoads(run, 2));
    EXPECT_EQ(CountOf("GameLoaded:1"), 2);
    EXPECT_FALSE(oldLevel);
    EXPECT_FALSE(oldController);
    Engine::GameObject* newLevel = run.World().Find("Level");
    ASSERT_NE(newLevel, nullptr);
    EXPECT_NE(newLevel->GetInstanceID(), oldId);
    SceneController* controller = SceneController::InstanceOrNull();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsWired());
    EXPECT_EQ(run.World().SceneCount(), 2);
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 1);
}

TEST_F(LevelFlowTest, LevelEndPlaysItsHapticReportsAndRaisesOnLevelEnd)
{
    struct Case
    {
        bool won;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {"haptic:success", "log:Analytics - CompleteLevel:1", "LevelEnd:won"}},
        {false, {"haptic:failure", "log:Analytics - FailLevel:1", "LevelEnd:lost"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.won ? "won" : "lost");
        // The analytics started flag outlives a run and SetUp resets it only once per test, so the
        // second case needs its own reset.
        AnalyticsHelper::ResetForNewRun();
        GameRuntime& run = NewGame();
        ASSERT_TRUE(run.Start()) << run.Error();
        Watch(run);
        ASSERT_TRUE(WaitForLoads(run, 1));
        // Drops the start-up and load entries, so the list can be compared whole with what
        // LevelEnd alone produces.
        events.clear();

        GameC::InstanceOrNull()->LevelEnd(c.won);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(MenuUI::InstanceOrNull()->LevelEndsSeen(), 1);
    }
}

TEST_F(LevelFlowTest, MissingLevelProviderIsReportedAndNothingLoads)
{
    LevelProject project;
    project.WithProvider = false;
    GameRuntime& run = StartLevels(project);
    EXPECT_EQ(Engine::Log::CountContaining("Провайдер не выбран! Так это не работает"), 1);
    EXPECT_EQ(LevelsController::InstanceOrNull()->LevelsCount(), 0);

    Watch(run);
    run.Step(30);
    EXPECT_EQ(CountOf("StartLoading:1"), 1);
    EXPECT_EQ(CountOf("GameLoaded:"), 0);
    EXPECT_EQ(run.World().SceneCount(), 1);
}

TEST_F(LevelFlowTest, BrokenLevelSceneIsReportedByNameAndNeverReportsLoaded)
{
    LevelProject project;
    project.Levels = 2;
    // Does the work of StartLevels by hand, because the broken scene must replace the valid one
    // after WriteTo and before the run starts.
    assets = std::make_unique<TempFolder>();
    project.WriteTo(*assets);
    assets->Write("scenes/Level1.scene.json", R"({ "objects": [ { "name": "SceneController", )");
    GameRuntime& run = NewGame(assets->Path());
    // Start still succeeds, since it loads only the main scene. The cut-off level file is met
    // later, during the frames that follow.
    ASSERT_TRUE(run.Start()) << run.Error();
    Watch(run);
    run.Step(20);

    EXPECT_GE(Engine::Log::CountContaining("scenes/Level1.scene.json"), 1);
    EXPECT_EQ(CountOf("GameLoaded:"), 0);
    // After the failed load the cover stays down and the run asks to quit, so the player is not
    // left in a scene without a level.
    EXPECT_TRUE(FindFader<TestInstantFader>(run.World())->Covered());
    EXPECT_TRUE(run.World().QuitRequested());
}
