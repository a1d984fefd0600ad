// The built-in player on the shipped first level, headless at the fixed frame time: how many
// game seconds pass per wall second (the time-warp), per stage of the base. A stage starts from a
// save holding that many extractors (and the assistants).
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/devtools/autoplay/AutoplaySession.h"
#include "game/level/SceneController.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/support/TreePaths.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;
    // 60 frames a second for 60 seconds; it has to change together with FrameTime.
    constexpr int FramesPerGameMinute = 3600;

    // Builds the save as JSON text, with each setting wrapped in a "Value" object. The tutorial
    // flag follows the machine count: one extractor or more marks it complete, zero leaves it
    // open.
    std::string StageSave(int extractors, bool assistants)
    {
        nlohmann::ordered_json save;
        save["Game"]["IsBasicTutorialComplete"]["Value"] = extractors > 0;
        save["Game"]["Level"]["Value"] = 1;
        save["Game"]["Coins"]["Value"] = 200;
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (int i = 0; i < extractors; ++i)
            records.push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}});
        // The length of this array is what says how many extractors the base owns; each record
        // starts with Capacity and Income at 0.
        save["UpgradeData"]["ExtractorsData"]["Extractors"] = records;
        save["UpgradeData"]["UnlockedHunters"]["Value"] = assistants ? 1 : 0;
        save["UpgradeData"]["UnlockeSalers"]["Value"] = assistants ? 1 : 0;
        return save.dump();
    }

    // extractors < 0: a fresh save.
    void Autoplay(benchmark::State& state, int extractors, bool assistants)
    {
        AnalyticsHelper::ResetForNewRun();
        std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("brainsqueeze-autoplay-bench-" + std::to_string(getpid()) + "-" + std::to_string(extractors));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string error;
        if (extractors >= 0)
        {
            Engine::KeyValueStore store;
            if (!store.Open((folder / "save.db").string(), &error))
            {
                state.SkipWithError(error.c_str());
                return;
            }
            store.SetString("Data", StageSave(extractors, assistants));
            store.Save();
        }
        {
            Engine::RuntimeOptions options;
            options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
            options.DataFolder = folder.string();
            options.Seed = 5;
            auto runtime = std::make_unique<Engine::Runtime>(options);
            if (!runtime->Start(
                    &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
            {
                state.SkipWithError(error.c_str());
                return;
            }
            // The time-warp draws nothing.
            runtime->GetWorld().SetDrawsFrames(false);
            AutoplaySession::Options autoplayOptions;
            autoplayOptions.SettingsPath = std::string(BRAINSQUEEZE_ASSET_DIR) + "/data/autoplay/AutoPlayer.json";
            AutoplaySession session(runtime->GetWorld(), runtime->GetInput(), autoplayOptions);
            if (!session.Start(&error))
            {
                state.SkipWithError(error.c_str());
                return;
            }
            auto frame = [&]
            {
                runtime->Frame(FrameTime);
                session.AfterFrame();
            };
            // Warm-up: the level loads and the pools fill.
            for (int i = 0; i < 600; ++i)
                frame();
            // A level that failed to load would otherwise be timed as a very fast one.
            if (SceneController* level = SceneController::InstanceOrNull(); level == nullptr || !level->IsWired())
            {
                state.SkipWithError("the level did not load (see the log above)");
                std::filesystem::remove_all(folder);
                return;
            }
            for (auto _ : state)
                for (int i = 0; i < FramesPerGameMinute; ++i)
                    frame();
            // Game seconds per wall second: 300 means a game hour in 12 s.
            state.counters["speed"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["extractors"] = session.Recorder().Report().Samples().empty()
                                               ? 0.0
                                               : static_cast<double>(session.Recorder().Report().Samples().back().Extractors);
            state.counters["coinsEarned"] = static_cast<double>(session.Recorder().CoinsEarned());
            state.counters["zombiesCaught"] = session.Recorder().ZombiesCaught();
        }
        std::filesystem::remove_all(folder);
    }

    void BM_AutoplayFreshSave(benchmark::State& state) { Autoplay(state, -1, false); }
    void BM_AutoplayOneExtractor(benchmark::State& state) { Autoplay(state, 1, false); }
    void BM_AutoplayFourExtractorsBothAssistants(benchmark::State& state) { Autoplay(state, 4, true); }
}

// One iteration is one game minute.
BENCHMARK(BM_AutoplayFreshSave)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// UseRealTime makes the "speed" rate divide by wall time instead of CPU time: five iterations are
// 300 game seconds, so 2 s of wall time reads as 150.
BENCHMARK(BM_AutoplayOneExtractor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AutoplayFourExtractorsBothAssistants)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
