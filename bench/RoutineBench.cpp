// Routines: a frame with 10,000 of them waiting, and the cost of starting and stopping them.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;
    constexpr int RoutineCount = 10000;
    constexpr int HostCount = 100;

    class RoutineHost : public Engine::Component
    {
    public:
        explicit RoutineHost(int restartOnEnable = 0) : restartOnEnable(restartOnEnable) {}

        // Waits far past the end of any benchmark run.
        Engine::Routine Sleeper() { co_await Engine::WaitSeconds{1.0e6f}; }

        Engine::Routine Ticker()
        {
            for (;;)
            {
                ++Ticks;
                co_await Engine::WaitFrame{};
            }
        }

        // Restarts its routines whenever the object comes back (a pooled object).
        void OnEnable() override
        {
            for (int i = 0; i < restartOnEnable; ++i)
                StartRoutine(Sleeper());
        }

        long long Ticks = 0;

    private:
        int restartOnEnable = 0;
    };

    std::vector<RoutineHost*> MakeHosts(Engine::World& world, int count)
    {
        std::vector<RoutineHost*> hosts;
        for (int i = 0; i < count; ++i)
            hosts.push_back(world.CreateGameObject("Host")->AddComponent<RoutineHost>());
        world.Step(FrameTime);
        return hosts;
    }

    void StartBackground(const std::vector<RoutineHost*>& hosts, int sleepers, int tickers)
    {
        for (int i = 0; i < sleepers; ++i)
            hosts[static_cast<size_t>(i) % hosts.size()]->StartRoutine(hosts[static_cast<size_t>(i) % hosts.size()]->Sleeper());
        for (int i = 0; i < tickers; ++i)
            hosts[static_cast<size_t>(i) % hosts.size()]->StartRoutine(hosts[static_cast<size_t>(i) % hosts.size()]->Ticker());
    }
}

// Arg: how many of the 10,000 are WaitFrame loops (resumed every frame); the rest sleep.
static void BM_RoutineFrame(benchmark::State& state)
{
    const int tickers = static_cast<int>(state.range(0));
    Engine::World world(1);
    std::vector<RoutineHost*> hosts = MakeHosts(world, HostCount);
    StartBackground(hosts, RoutineCount - tickers, tickers);
    world.Step(FrameTime);
    for (auto _ : state)
        world.Step(FrameTime);
    state.counters["routines"] = static_cast<double>(world.Routines().RunningCount());
    state.counters["resumes/frame"] = static_cast<double>(tickers);
}
BENCHMARK(BM_RoutineFrame)->Arg(0)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame in which 1,000 routines are started and stopped again by handle.
// Arg: routines already waiting in the scheduler.
static void BM_RoutineStartStop(benchmark::State& state)
{
    constexpr int Churn = 1000;
    Engine::World world(1);
    std::vector<RoutineHost*> hosts = MakeHosts(world, HostCount);
    StartBackground(hosts, static_cast<int>(state.range(0)), 0);
    world.Step(FrameTime);
    std::vector<Engine::RoutineHandle> handles(Churn);
    for (auto _ : state)
    {
        for (int i = 0; i < Churn; ++i)
        {
            RoutineHost* host = hosts[static_cast<size_t>(i) % hosts.size()];
            handles[static_cast<size_t>(i)] = host->StartRoutine(host->Sleeper());
        }
        for (int i = 0; i < Churn; ++i)
            hosts[static_cast<size_t>(i) % hosts.size()]->StopRoutine(handles[static_cast<size_t>(i)]);
        world.Step(FrameTime);  // released slots become reusable after the tick
    }
    state.SetItemsProcessed(state.iterations() * Churn);
}
BENCHMARK(BM_RoutineStartStop)->Arg(0)->Arg(RoutineCount)->Unit(benchmark::kMicrosecond);

// One frame in which 100 pooled objects, each running 10 routines, are switched off and on
// again: their routines are stopped by owner and restarted. Arg: routines of other objects.
static void BM_RoutineOwnerToggle(benchmark::State& state)
{
    constexpr int Pooled = 100;
    constexpr int PerObject = 10;
    Engine::World world(1);
    std::vector<RoutineHost*> background = MakeHosts(world, HostCount);
    StartBackground(background, static_cast<int>(state.range(0)), 0);
    std::vector<RoutineHost*> pooled;
    for (int i = 0; i < Pooled; ++i)
    {
        Engine::GameObject* object = world.CreateGameObject("Pooled");
        pooled.push_back(object->AddComponent<RoutineHost>(PerObject));
    }
    world.Step(FrameTime);
    for (auto _ : state)
    {
        for (RoutineHost* host : pooled)
            host->GetGameObject().SetActive(false);
        for (RoutineHost* host : pooled)
            host->GetGameObject().SetActive(true);
        world.Step(FrameTime);
    }
    state.SetItemsProcessed(state.iterations() * Pooled * PerObject);
}
BENCHMARK(BM_RoutineOwnerToggle)->Arg(0)->Arg(RoutineCount)->Unit(benchmark::kMicrosecond);
