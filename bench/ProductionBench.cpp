// The shipped first level with all four machines bought: one headless frame while they stand idle,
// and one while all four work at capacity with the collector feeding them (every product is
// answered by a new zombie of its taste dropped into the collector). The difference is what
// production adds to the level's frame (target: under 0.1 ms on one core).
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/support/TreePaths.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    struct Level
    {
        std::unique_ptr<Engine::Runtime> runtime;
        SceneController* hub = nullptr;
    };

    // Starts level 1, buys every machine and restarts the level so they load as bought.
    bool StartWithAllMachines(Level& level, std::string& error)
    {
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.Seed = 5;
        level.runtime = std::make_unique<Engine::Runtime>(options);
        if (!level.runtime->Start(
                &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
            return false;
        for (int i = 0; i < 120; ++i)
            level.runtime->Frame(FrameTime);
        level.hub = SceneController::InstanceOrNull();
        ExtractorsController* machines = level.hub != nullptr ? level.hub->ExtractorsController() : nullptr;
        if (machines == nullptr)
            return error = "level 1 has no extractors controller", false;
        // Paying each price in full buys the machines one after another.
        SaveLoadData* save = SLS::Data();
        for (size_t k = 0; k < machines->Extractors().size(); ++k)
        {
            save->UpgradeData.CurrentExtractorPrice.SetValue(0);
            machines->UnlockExtractor();
        }
        // The player well away from every pad.
        level.hub->Player()->GetTransform().SetPosition({0.0f, 0.0f, -6.5f});
        for (int i = 0; i < 120; ++i)
            level.runtime->Frame(FrameTime);
        return machines->Level() == static_cast<int>(machines->Extractors().size()) ? true
                                                                                    : (error = "not every machine was bought", false);
    }

    // Caught zombies of every taste, made before timing in both variants so the hunt zone holds
    // the same crowd (each kill spawns its replacement there).
    struct Catch
    {
        std::vector<Zombie*> byTaste[4];
        Zombie* Take(Taste taste)
        {
            auto& list = byTaste[static_cast<size_t>(taste)];
            if (list.empty())
                return nullptr;
            Zombie* zombie = list.back();
            list.pop_back();
            return zombie;
        }
    };

    Catch CatchZombies(ZombieManager& zombies, int perTaste)
    {
        Catch caught;
        for (Taste taste : {Taste::Green, Taste::Blue, Taste::Yellow, Taste::Giant})
            for (int i = 0; i < perTaste; ++i)
                if (Zombie* zombie = zombies.SpawnZombie(taste))
                {
                    zombie->Kill();
                    caught.byTaste[static_cast<size_t>(taste)].push_back(zombie);
                }
        return caught;
    }

    void ProductionFrame(benchmark::State& state, bool working)
    {
        Level level;
        std::string error;
        if (!StartWithAllMachines(level, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        ExtractorsController& machines = *level.hub->ExtractorsController();
        Collector& collector = *level.hub->Collector();
        ZombieManager& zombies = *level.hub->ZombieManager();
        std::vector<Engine::Subscription> refills;
        std::vector<Zombie*> drop(1);
        Catch caught = CatchZombies(zombies, 12);
        if (working)
        {
            // Fill every machine to capacity, then answer each product with one more zombie.
            for (const auto& held : machines.Extractors())
            {
                Extractor* machine = held.Get();
                for (int i = 0; i < machine->Capacity() + 1; ++i)
                {
                    drop[0] = caught.Take(machine->ExtractedTaste());
                    collector.DropZombies(drop);
                }
                refills.emplace_back(machine->OnProduced,
                                     [&caught, &collector, &drop](Extractor& made)
                                     {
                                         drop[0] = caught.Take(made.ExtractedTaste());
                                         if (drop[0] != nullptr)
                                             collector.DropZombies(drop);
                                     });
            }
        }
        for (int i = 0; i < 600; ++i)
            level.runtime->Frame(FrameTime);
        int inside = 0;
        for (auto _ : state)
            level.runtime->Frame(FrameTime);
        for (const auto& held : machines.Extractors())
            inside += held.Get()->CurrentZombiesInside();
        state.counters["zombiesInMachines"] = static_cast<double>(inside);
    }

    void ProductionIdleFrame(benchmark::State& state) { ProductionFrame(state, false); }
    void ProductionWorkingFrame(benchmark::State& state) { ProductionFrame(state, true); }
}

BENCHMARK(ProductionIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(ProductionWorkingFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);
