// The shipped first level at its busiest: all four machines bought, both workers hired and at
// work, the character hunting, thirteen zombies, twelve customers queuing and buying, coins flying
// to the HUD. Headless, like --headless: game logic, physics, navigation, animation and the UI
// layout. Beside it, the same number of bodies and agents stepped on bare Bullet + Detour calls,
// the floor any level of this size pays before game code runs.
#include "bench/AllocationCounter.h"
#include "bench/navigation/BareDetourCrowd.h"
#include "bench/physics/BareBulletScene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/production/Product.h"
#include "game/services/AnalyticsHelper.h"
#include "game/trade/CoinsAnimator.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"
#include "game/workers/HunterAssistant.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/workers/SellerAssistant.h"
#include "game/workers/SellerAssistantManager.h"
#include "game/zombies/ZombieManager.h"
#include "tests/support/TreePaths.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    // Both benchmarks step at this length, so their times per iteration compare frame for frame.
    constexpr float FrameTime = 1.0f / 60.0f;

    // Serializes a default save and overrides parts of it as JSON, so settings not named here keep
    // the defaults and the layout stays the one the serializer writes.
    std::string BusiestSave()
    {
        SaveLoadData data;
        nlohmann::json doc = nlohmann::json::parse(SaveLoadSerializer::Serialize(data));
        for (const char* flag :
             {"IsBasicTutorialComplete", "IsGrassTutorialComplete", "IsPurchaseTutorialComplete", "IsUpgradeTutorialComplete"})
            doc["Game"][flag] = {{"Value", true}};
        // Assigning the whole object replaces whatever the default held under that key.
        doc["Game"]["Coins"] = {{"Value", 100000}};
        doc["UpgradeData"]["UnlockedHunters"] = {{"Value", 1}};
        doc["UpgradeData"]["UnlockeSalers"] = {{"Value", 1}};
        // Emptied first, so the loop leaves exactly four records whatever the default save
        // contained.
        doc["UpgradeData"]["ExtractorsData"]["Extractors"] = nlohmann::json::array();
        for (int i = 0; i < 4; ++i)
            doc["UpgradeData"]["ExtractorsData"]["Extractors"].push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}});
        return doc.dump();
    }

    // The shipped game over the busiest save, started; null (and the benchmark skipped) when it
    // cannot start.
    std::unique_ptr<Engine::Runtime> StartBusiestLevel(benchmark::State& state)
    {
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.Seed = 5;
        auto runtime = std::make_unique<Engine::Runtime>(options);
        runtime->Store().SetString("Data", BusiestSave());
        std::string error;
        if (!runtime->Start(
                &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
        {
            state.SkipWithError(error.c_str());
            return nullptr;
        }
        return runtime;
    }

    // Sizes the bare-library side takes from the running level.
    int levelBodies = 40;
    // BM_BusiestLevel overwrites both sizes with what it measured. If the bare benchmark is run
    // alone through a filter, it falls back on these 40 bodies and 30 agents.
    int levelAgents = 30;

    // The busiest frame, timed, with its allocations counted; with mustNotAllocate the run fails
    // when a warm frame allocates at all.
    void RunBusiestLevel(benchmark::State& state, bool mustNotAllocate)
    {
        auto runtime = StartBusiestLevel(state);
        if (!runtime)
            return;
        for (int i = 0; i < 120; ++i)
            runtime->Frame(FrameTime);
        SceneController* hub = SceneController::InstanceOrNull();
        SellController* counter = hub != nullptr ? hub->SellController() : nullptr;
        PlayerController* player = hub != nullptr ? hub->Player() : nullptr;
        ExtractorsController* machines = hub != nullptr ? hub->ExtractorsController() : nullptr;
        if (counter == nullptr || player == nullptr || machines == nullptr || hub->HunterAssistantManager() == nullptr ||
            hub->SellerAssistantManager() == nullptr)
        {
            state.SkipWithError("level 1 lacks the counter, the character, the machines or the workers");
            return;
        }
        // Every counter place stocked, so all twelve customers keep buying and notes keep piling up.
        auto* scenes = runtime->GetWorld().GetService<Engine::SceneManager>();
        for (const auto& held : counter->SellPoints())
            if (SellPoint* point = held.Get())
                for (int i = 0; i < 40; ++i)
                    if (Engine::GameObject* copy = scenes->Instantiate("prefabs/production/JuiceBottle.prefab.json"))
                    {
                        copy->GetComponent<Product>()->Init(point->SellTaste(), 1.0f);
                        point->AddProduct(copy->GetComponent<Product>());
                    }
        // Into the hunt zone; the stick then circles there.
        player->GetTransform().SetPosition({0.0f, 0.0f, 16.0f});
        Engine::Input& input = runtime->GetInput();
        int frame = 0;
        auto step = [&]
        {
            const float angle = static_cast<float>(frame) * 0.01f;
            input.SetStick({std::cos(angle), std::sin(angle)});
            // The machines keep the seller walking; the notes keep flying as coins.
            if (frame % 120 == 0)
                for (const auto& held : machines->Extractors())
                    if (Extractor* machine = held.Get();
                        machine != nullptr && machine->IsInitialized() && machine->ProductStack().Count() < 4)
                        machine->ProduceJuice(machine->ExtractedTaste());
            if (frame % 90 == 0)
                if (MoneyStack* money = counter->MoneyStack(); money != nullptr && !money->IsEmpty())
                    money->CollectAllMoney();
            ++frame;
            runtime->Frame(FrameTime);
        };
        // Warm-up: customers have come, the workers are on their rounds, pools and buffers have grown.
        for (int i = 0; i < 3600; ++i)
            step();
        if (auto* physics = runtime->GetWorld().GetService<Engine::PhysicsWorld>())
            levelBodies = std::max(1, physics->BodyCount());
        CoinsAnimator* coins = CoinsAnimator::InstanceOrNull();
        HunterAssistant* hunter = hub->HunterAssistantManager()->Hunter();
        SellerAssistant* seller = hub->SellerAssistantManager()->Seller();
        long inFlight = 0, hunterBusy = 0, sellerBusy = 0;
        // Zombies are built anew for every one caught, never reused: what their building costs is
        // counted apart, and the gate is on the rest of the frame.
        ZombieManager* zombies = hub->ZombieManager();
        long inZombieBuilds = 0, buildStart = 0;
        Engine::Subscription building, built;
        if (zombies != nullptr)
        {
            building = Engine::Subscription(zombies->OnZombieBuilding,
                                            [&buildStart]
                                            {
                                                Bench::PauseTrace(true);
                                                buildStart = Bench::Allocations();
                                            });
            built = Engine::Subscription(zombies->OnZombieBuilt,
                                         [&inZombieBuilds, &buildStart](Zombie*)
                                         {
                                             inZombieBuilds += Bench::Allocations() - buildStart;
                                             Bench::PauseTrace(false);
                                         });
        }
        // Traced from here: setting up the counting above allocates too.
        if (const char* trace = std::getenv("BRAINSQUEEZE_TRACE_ALLOCS"))
            Bench::TraceAllocations(std::atoi(trace));
        const long before = Bench::Allocations();
        for (auto _ : state)
        {
            step();
            inFlight += coins != nullptr ? coins->CoinsInFlight() : 0;
            hunterBusy += hunter != nullptr && (hunter->IsPursuing() || hunter->IsReturning());
            sellerBusy += seller != nullptr && seller->IsWorking();
        }
        Bench::TraceAllocations(0);
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        const long allocated = Bench::Allocations() - before;
        state.counters["allocs/frame"] = static_cast<double>(allocated) / frames;
        state.counters["allocs/frame outside zombie spawns"] = static_cast<double>(allocated - inZombieBuilds) / frames;
        CustomerManager* customers = hub->CustomerManager();
        state.counters["customers"] = customers != nullptr ? static_cast<double>(customers->Customers().size()) : 0.0;
        state.counters["zombies"] = hub->ZombieManager() != nullptr ? static_cast<double>(hub->ZombieManager()->Zombies().size()) : 0.0;
        state.counters["coinsInFlight"] = static_cast<double>(inFlight) / frames;
        state.counters["hunterBusy"] = static_cast<double>(hunterBusy) / frames;
        state.counters["sellerBusy"] = static_cast<double>(sellerBusy) / frames;
        state.counters["bodies"] = static_cast<double>(levelBodies);
        levelAgents = static_cast<int>(state.counters["customers"] + state.counters["zombies"]) + 3;
        state.counters["agents"] = static_cast<double>(levelAgents);
        if (mustNotAllocate && allocated - inZombieBuilds > 0)
        {
            const std::string error = "a warm busy frame allocated outside zombie spawns: " +
                                      std::to_string(state.counters["allocs/frame outside zombie spawns"]) +
                                      " allocations a frame (BRAINSQUEEZE_TRACE_ALLOCS=N shows where)";
            state.SkipWithError(error.c_str());
        }
    }

    void BM_BusiestLevel(benchmark::State& state) { RunBusiestLevel(state, false); }
    void BM_BusiestLevelAllocatesNothing(benchmark::State& state) { RunBusiestLevel(state, true); }

    // The busiest level's own work that must not allocate once warm, called straight from the
    // loop so what the level spawns around it is not counted: a coin spent (the counter's text and
    // a save request), an immediate save (the tree's text into the store, the away record beside
    // it, the commit) and a coin flight with its callback. Fails when any of it allocates.
    void BM_BusiestLevelWarmSavesAndCoins(benchmark::State& state)
    {
        auto runtime = StartBusiestLevel(state);
        if (!runtime)
            return;
        // The level scene comes in over the first frames.
        for (int i = 0; i < 120; ++i)
            runtime->Frame(FrameTime);
        SaveLoadSystem* saves = SaveLoadSystem::InstanceOrNull();
        CoinsAnimator* coins = CoinsAnimator::InstanceOrNull();
        if (saves == nullptr || saves->Data() == nullptr || coins == nullptr)
        {
            state.SkipWithError("level 1 lacks the save system or the coin flights");
            return;
        }
        Engine::KeyValueStore& store = runtime->Store();
        StoredValue<int>& count = saves->Data()->Game.Coins;
        int landed = 0, frame = 0;
        auto work = [&]
        {
            // Spent, not earned: the counter's pulse on a rise makes tweens, which are not pooled yet.
            count.SetValue(count.Value() - 1);
            saves->ForceSave();
            store.Save();
            // As often as notes are collected at the busiest: the coin pool never runs dry.
            if (frame++ % 20 == 0)
                coins->Animate({200.0f, 400.0f}, 3, [&landed] { ++landed; });
        };
        // Warm-up: the buffers, the routine lists and the coin pool have grown.
        for (int i = 0; i < 600; ++i)
        {
            work();
            runtime->Frame(FrameTime);
        }
        if (const char* trace = std::getenv("BRAINSQUEEZE_TRACE_ALLOCS"))
            Bench::TraceAllocations(std::atoi(trace));
        long counted = 0;
        const long start = Bench::Allocations();
        for (auto _ : state)
        {
            const long before = Bench::Allocations();
            work();
            counted += Bench::Allocations() - before;
            runtime->Frame(FrameTime);
        }
        Bench::TraceAllocations(0);
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["allocs/call"] = static_cast<double>(counted) / frames;
        state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - start) / frames;
        state.counters["landed"] = static_cast<double>(landed);
        if (counted != 0)
            state.SkipWithError("a warm save, coin change or coin flight allocated");
        else if (landed == 0)
            state.SkipWithError("no coin flight landed");
    }

    // As many capsules and crowd agents as the level holds, one physics step and one crowd update a frame.
    void BM_BusiestLevelBareLibraries(benchmark::State& state)
    {
        Engine::NavInputGeometry geometry;
        geometry.AddPlane(glm::vec3(0.0f), 60.0f, 60.0f);
        Engine::NavMeshData built;
        Engine::NavMeshBuilder::Build(geometry, Engine::NavBuildSettings{}, built);
        dtNavMesh* mesh = dtAllocNavMesh();
        // DT_TILE_FREE_DATA below hands this buffer to the mesh, which releases it with dtFree. It
        // must therefore come from dtAlloc; the vector's own memory can't be passed.
        unsigned char* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(built.Bytes.size()), DT_ALLOC_PERM));
        std::copy(built.Bytes.begin(), built.Bytes.end(), copy);
        mesh->init(copy, static_cast<int>(built.Bytes.size()), DT_TILE_FREE_DATA);
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        dtCrowd* crowd = BareDetour::MakeCrowd(mesh, query, levelAgents);
        BareBulletScene bare{FrameTime};
        // Half extents of 30 and 0.5 centred at y = -0.5 make a 60 by 60 floor with its top at y =
        // 0, level with the navigation plane.
        bare.AddStatic(new btBoxShape(btVector3(30, 0.5f, 30)), btVector3(0, -0.5f, 0), false);
        // Rows of eight, 1.5 apart: body 0 stands at (-6, 1, -6), and body 9 at (-4.5, 1, -4.5),
        // since 9 % 8 and 9 / 8 are both 1.
        for (int i = 0; i < levelBodies; ++i)
            bare.AddBody(BareBulletScene::Shape::Capsule,
                         btVector3(static_cast<float>(i % 8) * 1.5f - 6.0f, 1.0f, static_cast<float>(i / 8) * 1.5f - 6.0f));
        // Ten simulated seconds untimed, so the capsules' first drop onto the floor stays out of
        // the result.
        for (int i = 0; i < 600; ++i)
        {
            bare.StepOnce();
            crowd->update(FrameTime, nullptr);
        }
        for (auto _ : state)
        {
            bare.StepOnce();
            crowd->update(FrameTime, nullptr);
        }
        state.counters["bodies"] = static_cast<double>(levelBodies);
        state.counters["agents"] = static_cast<double>(levelAgents);
        // Released in reverse order of creation: the crowd and the query were both set up on the
        // mesh, so it goes last.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
}

BENCHMARK(BM_BusiestLevel)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_BusiestLevelAllocatesNothing)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_BusiestLevelWarmSavesAndCoins)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_BusiestLevelBareLibraries)->Unit(benchmark::kMicrosecond)->Iterations(1200);
