// One headless frame of the shipped first level, as the app runs it with --headless: game logic,
// physics, navigation, animation and the UI layout. After warm-up a frame should allocate nothing.
// BRAINSQUEEZE_TRACE_ALLOCS=N prints where the first N allocations after warm-up come from.
#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/support/TreePaths.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    // walking: the stick turns slowly, so the character walks circles around the base.
    void LevelFrame(benchmark::State& state, bool walking)
    {
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.Seed = 5;
        auto runtime = std::make_unique<Engine::Runtime>(options);
        std::string error;
        if (!runtime->Start(
                &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        Engine::Input* input = runtime->GetWorld().GetService<Engine::Input>();
        int frame = 0;
        auto step = [&]
        {
            if (walking && input != nullptr)
            {
                const float angle = static_cast<float>(frame) * 0.01f;
                input->SetStick({std::cos(angle), std::sin(angle)});
            }
            ++frame;
            runtime->Frame(FrameTime);
        };
        // Warm-up: the scene starts, pools fill, glyphs are rasterised, buffers grow.
        for (int i = 0; i < 900; ++i)
            step();
        if (const char* trace = std::getenv("BRAINSQUEEZE_TRACE_ALLOCS"))
            Bench::TraceAllocations(std::atoi(trace));
        const long before = Bench::Allocations();
        for (auto _ : state)
            step();
        Bench::TraceAllocations(0);
        state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - before) /
                                         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["objects"] = static_cast<double>(runtime->GetWorld().ObjectCount());
    }

    void BM_LevelFrameIdle(benchmark::State& state) { LevelFrame(state, false); }
    void BM_LevelFrameWalking(benchmark::State& state) { LevelFrame(state, true); }
}

BENCHMARK(BM_LevelFrameIdle)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_LevelFrameWalking)->Unit(benchmark::kMicrosecond)->Iterations(600);
