// 200 zombies in the shipped first level, wandering in their zones while the character stands in
// the hunt zone among them, some chasing: one headless frame of game logic, physics, navigation
// and animation (target: under 2 ms on one core).
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieManager.h"
#include "tests/support/TreePaths.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;
    constexpr int CrowdSize = 200;

    void ZombieCrowdFrame(benchmark::State& state)
    {
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.Seed = 11;
        auto runtime = std::make_unique<Engine::Runtime>(options);
        std::string error;
        if (!runtime->Start(
                &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 120; ++i)
            runtime->Frame(FrameTime);
        SceneController* level = SceneController::InstanceOrNull();
        ZombieManager* manager = level != nullptr ? level->ZombieManager() : nullptr;
        if (manager == nullptr)
        {
            state.SkipWithError("level 1 has no zombie manager");
            return;
        }
        const Taste tastes[] = {Taste::Green, Taste::Blue, Taste::Yellow};
        for (int i = static_cast<int>(manager->Zombies().size()); i < CrowdSize; ++i)
            manager->SpawnZombie(tastes[i % 3]);
        // The character in the middle of the weakest zombies' zone, standing still, and unkillable so the crowd keeps chasing.
        PlayerController* player = level->Player();
        player->GetTransform().SetPosition({0.0f, 0.0f, 15.5f});
        // Settle: spawning, first wander steps and chases.
        for (int i = 0; i < 180; ++i)
        {
            player->HealthController()->Heal(100);
            runtime->Frame(FrameTime);
        }
        for (auto _ : state)
        {
            player->HealthController()->Heal(100);
            runtime->Frame(FrameTime);
        }
        int hunting = 0;
        for (Zombie* zombie : manager->Zombies())
            hunting += zombie->Behaviour()->CurrentBehaviourState() == ZombieBehaviour::BehaviourState::Hunting ? 1 : 0;
        state.counters["zombies"] = static_cast<double>(manager->Zombies().size());
        state.counters["chasing"] = static_cast<double>(hunting);
    }
}

// A fixed number of frames: the crowd closes in on the character over time, so runs compare only at equal length.
BENCHMARK(ZombieCrowdFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
