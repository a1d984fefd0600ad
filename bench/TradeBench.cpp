// The shipped first level with the whole counter busy: all four tastes bought, so twelve customers
// queue, buy and walk; every counter place is stocked, and the character steps into the money zone
// every few seconds, so the money stack fills and is collected in bursts of coins flying to the HUD. Headless,
// like --headless: game logic, physics, navigation, animation and the UI layout.
#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Product.h"
#include "game/services/AnalyticsHelper.h"
#include "game/trade/CoinsAnimator.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"
#include "tests/support/TreePaths.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    std::string SaveWithExtractors(int bought)
    {
        SaveLoadData data;
        nlohmann::json doc = nlohmann::json::parse(SaveLoadSerializer::Serialize(data));
        for (const char* flag :
             {"IsBasicTutorialComplete", "IsGrassTutorialComplete", "IsPurchaseTutorialComplete", "IsUpgradeTutorialComplete"})
            doc["Game"][flag] = {{"Value", true}};
        doc["UpgradeData"]["ExtractorsData"]["Extractors"] = nlohmann::json::array();
        for (int i = 0; i < bought; ++i)
            doc["UpgradeData"]["ExtractorsData"]["Extractors"].push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}});
        return doc.dump();
    }

    // busy: bottles on every counter place and the character in the money zone; otherwise the
    // same level with nothing bought, as the baseline the counter's cost is read against.
    void TradeFrame(benchmark::State& state, bool busy)
    {
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.Seed = 5;
        auto runtime = std::make_unique<Engine::Runtime>(options);
        runtime->Store().SetString("Data", SaveWithExtractors(busy ? 4 : 0));
        std::string error;
        if (!runtime->Start(
                &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 120; ++i)
            runtime->Frame(FrameTime);
        SceneController* hub = SceneController::InstanceOrNull();
        SellController* counter = hub != nullptr ? hub->SellController() : nullptr;
        PlayerController* player = hub != nullptr ? hub->Player() : nullptr;
        if (counter == nullptr || player == nullptr)
        {
            state.SkipWithError("level 1 has no counter or no player");
            return;
        }
        if (busy)
        {
            auto* scenes = runtime->GetWorld().GetService<Engine::SceneManager>();
            for (const auto& held : counter->SellPoints())
                if (SellPoint* point = held.Get())
                    for (int i = 0; i < 40; ++i)
                        if (Engine::GameObject* copy = scenes->Instantiate("prefabs/production/JuiceBottle.prefab.json"))
                        {
                            copy->GetComponent<Product>()->Init(point->SellTaste(), 1.0f);
                            point->AddProduct(copy->GetComponent<Product>());
                        }
        }
        // The character steps into the money zone every six seconds, so the stack fills up between
        // visits and each visit sends a burst of coins flying.
        Trigger* zone = counter->MoneyTrigger();
        const glm::vec3 inZone = zone != nullptr ? zone->GetTransform().Position() : glm::vec3(0.0f);
        const glm::vec3 aside = inZone + glm::vec3(2.5f, 0.0f, 2.0f);
        int frame = 0;
        auto step = [&]
        {
            if (busy && zone != nullptr && frame % 360 == 0)
                player->GetTransform().SetPosition(inZone);
            else if (busy && zone != nullptr && frame % 360 == 10)
                player->GetTransform().SetPosition(aside);
            ++frame;
            runtime->Frame(FrameTime);
        };
        // Warm-up: every customer has come, the first notes have flown, buffers have grown.
        for (int i = 0; i < 900; ++i)
            step();
        CustomerManager* customers = hub->CustomerManager();
        CoinsAnimator* coins = CoinsAnimator::InstanceOrNull();
        long inFlight = 0, stacked = 0, mostInFlight = 0;
        if (const char* trace = std::getenv("BRAINSQUEEZE_TRACE_ALLOCS"))
            Bench::TraceAllocations(std::atoi(trace));
        const long before = Bench::Allocations();
        for (auto _ : state)
        {
            step();
            inFlight += coins != nullptr ? coins->CoinsInFlight() : 0;
            mostInFlight = std::max<long>(mostInFlight, coins != nullptr ? coins->CoinsInFlight() : 0);
            stacked += counter->MoneyStack() != nullptr ? counter->MoneyStack()->Count() : 0;
        }
        Bench::TraceAllocations(0);
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - before) / frames;
        state.counters["customers"] = customers != nullptr ? static_cast<double>(customers->Customers().size()) : 0.0;
        state.counters["coinsInFlight"] = static_cast<double>(inFlight) / frames;
        state.counters["mostCoinsInFlight"] = static_cast<double>(mostInFlight);
        state.counters["notesStacked"] = static_cast<double>(stacked) / frames;
        state.counters["objects"] = static_cast<double>(runtime->GetWorld().ObjectCount());
    }

    void BM_TradeBusyLevel(benchmark::State& state) { TradeFrame(state, true); }
    void BM_TradeQuietLevel(benchmark::State& state) { TradeFrame(state, false); }
}

BENCHMARK(BM_TradeBusyLevel)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_TradeQuietLevel)->Unit(benchmark::kMicrosecond)->Iterations(1200);
