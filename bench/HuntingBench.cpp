// The character hunting in the shipped first level: it has harpooned three zombies in one volley
// and netted four more, and drags them all on ropes while new zombies come into sight. One
// headless frame of game logic, physics and navigation (target: under 0.5 ms on one core), and
// the allocations of a frame once warmed up: the rope pull and the carried stacks make none.
#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/hunting/HunterController.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/support/TreePaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    struct HuntingLevel
    {
        std::unique_ptr<Engine::Runtime> runtime;
        PlayerController* player = nullptr;
        HunterController* hunter = nullptr;
        ZombieManager* manager = nullptr;
        std::string error;

        void Frame()
        {
            // Healed after a bite, so the hunt goes on (only then: healing redraws the bar).
            PlayerHealthController* health = player->HealthController();
            if (health->CurrentHealth() < health->MaxHealth())
                health->FullHeal();
            runtime->Frame(FrameTime);
        }
        void Run(float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds / FrameTime); ++i)
                Frame();
        }
        void Teleport(glm::vec3 at)
        {
            player->GetTransform().SetPosition(at);
            Run(0.1f);
        }
        // Live greens not yet caught, warped round a point in front of the character.
        int Bring(int count, glm::vec3 around, float spread)
        {
            int brought = 0;
            for (Zombie* zombie : manager->Zombies())
            {
                if (brought == count)
                    break;
                if (zombie->ZombieTaste() != Taste::Green || zombie->IsDead())
                    continue;
                const float angle = 2.4f * static_cast<float>(brought);
                glm::vec3 at = around + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * (brought == 0 ? 0.0f : spread);
                zombie->GetGameObject().GetComponent<Engine::NavMeshAgent>()->Warp(at);
                ++brought;
                Run(0.05f);
            }
            return brought;
        }

        bool Start()
        {
            AnalyticsHelper::ResetForNewRun();
            Engine::RuntimeOptions options;
            options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
            options.Seed = 13;
            runtime = std::make_unique<Engine::Runtime>(options);
            if (!runtime->Start(
                    &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
                return false;
            for (int i = 0; i < 120; ++i)
                runtime->Frame(FrameTime);
            SceneController* level = SceneController::InstanceOrNull();
            player = level != nullptr ? level->Player() : nullptr;
            hunter = player != nullptr ? player->HunterController() : nullptr;
            manager = level != nullptr ? level->ZombieManager() : nullptr;
            if (hunter == nullptr || manager == nullptr)
                return error = "level 1 has no hunting character or zombie manager", false;
            // Three harpoons a trip, one net of width 2; strong enough for greens.
            hunter->SetValues(6.0f, 3.0f, 6.0f, 1.0f, 2.0f);
            hunter->SetLevel(0);
            Teleport({0.0f, 0.0f, 9.4f});
            Teleport({0.0f, 0.0f, 14.0f});
            if (player->CurrentZone() != Zone::Hunt)
                return error = "the character did not reach the hunt zone", false;
            Bring(3, {0.0f, 0.0f, 17.0f}, 1.2f);
            Run(2.0f);
            hunter->OnWeaponChosen(Weapon::Net);
            hunter->Reload();
            Bring(4, {3.0f, 0.0f, 16.0f}, 0.9f);
            Run(5.0f);
            // Out of ammunition from here on: the hunter keeps looking and aiming, nothing more is
            // caught, so the frames measured are the steady drag (catches and respawns are events).
            hunter->SetValues(6.0f, 0.0f, 6.0f, 0.0f, 2.0f);
            hunter->Reload();
            Run(2.0f);
            return true;
        }
    };

    void HuntingFrame(benchmark::State& state)
    {
        HuntingLevel level;
        if (!level.Start())
        {
            state.SkipWithError(level.error.c_str());
            return;
        }
        // Warm-up: ropes settle, the dragged bodies come to rest behind the character.
        level.Run(3.0f);
        if (const char* trace = std::getenv("BRAINSQUEEZE_TRACE_ALLOCS"))
            Bench::TraceAllocations(std::atoi(trace));
        const long before = Bench::Allocations();
        for (auto _ : state)
            level.Frame();
        Bench::TraceAllocations(0);
        state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - before) /
                                         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["carried"] = level.hunter->CarriedZombiesAmount();
        state.counters["ropes"] = static_cast<double>(level.hunter->ActiveRopes().size());
        state.counters["bodies"] = static_cast<double>(level.hunter->CarriedItems().size());
    }

    // The rope pull alone, every physics step.
    void RopePull(benchmark::State& state)
    {
        HuntingLevel level;
        if (!level.Start())
        {
            state.SkipWithError(level.error.c_str());
            return;
        }
        level.Run(1.0f);
        const long before = Bench::Allocations();
        for (auto _ : state)
            level.hunter->FixedUpdate();
        state.counters["allocs/step"] = static_cast<double>(Bench::Allocations() - before) /
                                        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["bodies"] = static_cast<double>(level.hunter->CarriedItems().size());
    }

    // Back in the base with the catch stacked on the back, walking.
    void CarryingFrame(benchmark::State& state)
    {
        HuntingLevel level;
        if (!level.Start())
        {
            state.SkipWithError(level.error.c_str());
            return;
        }
        level.Teleport({0.0f, 0.0f, 6.6f});
        level.Teleport({0.0f, 0.0f, 2.0f});
        level.Run(2.0f);
        const long before = Bench::Allocations();
        for (auto _ : state)
            level.Frame();
        state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - before) /
                                         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["stacked"] = level.player->ZombieStack().Count();
    }
}

BENCHMARK(HuntingFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(RopePull)->Unit(benchmark::kNanosecond)->Iterations(100000);
BENCHMARK(CarryingFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
