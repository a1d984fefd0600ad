// One save as the game does it: serialise the tree, stage it in the store, commit to a real
// SQLite file in WAL mode (target: under 1 ms). Also the way back.
#include "engine/storage/KeyValueStore.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
    // A mid-game tree: four extractors bought, some upgrades and tutorials done.
    std::unique_ptr<SaveLoadData> MidGameData()
    {
        auto data = std::make_unique<SaveLoadData>();
        data->Game.IsBasicTutorialComplete.LoadValue(true);
        data->Game.Level.LoadValue(7);
        data->Game.Coins.LoadValue(12345);
        data->UpgradeData.UnlockedHunters.LoadValue(2);
        data->UpgradeData.PlayerData.PlayerSpeedLvl.LoadValue(3);
        for (int i = 0; i < 4; ++i)
        {
            auto extractor = std::make_unique<ExtractorData>();
            extractor->Capacity.LoadValue(i + 1);
            extractor->Income.LoadValue(2 * i);
            data->UpgradeData.ExtractorsData.Extractors.push_back(std::move(extractor));
        }
        return data;
    }

    // The store file lives in a fresh temp folder, removed afterwards.
    class StoreFolder
    {
    public:
        StoreFolder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "brainsqueeze-bench-XXXXXX").string();
            if (mkdtemp(pattern.data()) != nullptr)
                path = pattern;
        }
        ~StoreFolder()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
        bool Valid() const { return !path.empty(); }
        std::string StorePath() const { return (path / "save.db").string(); }

    private:
        std::filesystem::path path;
    };

    bool OpenStore(benchmark::State& state, StoreFolder& folder, Engine::KeyValueStore& store)
    {
        std::string error;
        if (!folder.Valid() || !store.Open(folder.StorePath(), &error))
        {
            state.SkipWithError(("cannot open the store: " + error).c_str());
            return false;
        }
        return true;
    }
}

static void BM_SaveToStore(benchmark::State& state)
{
    StoreFolder folder;
    Engine::KeyValueStore store;
    if (!OpenStore(state, folder, store))
        return;
    std::unique_ptr<SaveLoadData> data = MidGameData();
    int coins = 0;
    for (auto _ : state)
    {
        data->Game.Coins.LoadValue(++coins);  // an unchanged value would not be written
        store.SetString("Data", SaveLoadSerializer::Serialize(*data));
        if (!store.Save())
        {
            state.SkipWithError(store.LastError().c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(store.GetString("Data", "").size());
}
BENCHMARK(BM_SaveToStore)->Unit(benchmark::kMicrosecond);

// The two halves of a save, to see where its time goes.
static void BM_SerializeOnly(benchmark::State& state)
{
    std::unique_ptr<SaveLoadData> data = MidGameData();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveLoadSerializer::Serialize(*data));
}
BENCHMARK(BM_SerializeOnly)->Unit(benchmark::kMicrosecond);

static void BM_StoreCommitOnly(benchmark::State& state)
{
    StoreFolder folder;
    Engine::KeyValueStore store;
    if (!OpenStore(state, folder, store))
        return;
    std::unique_ptr<SaveLoadData> data = MidGameData();
    const std::string texts[2] = {SaveLoadSerializer::Serialize(*data), SaveLoadSerializer::Serialize(*data) + " "};
    size_t turn = 0;
    for (auto _ : state)
    {
        store.SetString("Data", texts[turn++ & 1u]);
        if (!store.Save())
        {
            state.SkipWithError(store.LastError().c_str());
            break;
        }
    }
}
BENCHMARK(BM_StoreCommitOnly)->Unit(benchmark::kMicrosecond);

// Reading a stored document into a new tree, as the save system does on start.
static void BM_Deserialize(benchmark::State& state)
{
    const std::string text = SaveLoadSerializer::Serialize(*MidGameData());
    for (auto _ : state)
    {
        auto data = std::make_unique<SaveLoadData>();
        std::string error;
        if (!SaveLoadSerializer::Deserialize(text, *data, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_Deserialize)->Unit(benchmark::kMicrosecond);

// Start-up: open the store file, then read the document out of it.
static void BM_OpenStoreAndLoad(benchmark::State& state)
{
    StoreFolder folder;
    {
        Engine::KeyValueStore store;
        if (!OpenStore(state, folder, store))
            return;
        store.SetString("Data", SaveLoadSerializer::Serialize(*MidGameData()));
        store.Save();
    }
    for (auto _ : state)
    {
        Engine::KeyValueStore store;
        std::string error;
        if (!store.Open(folder.StorePath(), &error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        auto data = std::make_unique<SaveLoadData>();
        if (!SaveLoadSerializer::Deserialize(store.GetString("Data", ""), *data, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_OpenStoreAndLoad)->Unit(benchmark::kMicrosecond);
