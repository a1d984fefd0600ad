/*
 * Times building navigation meshes for two crate-strewn levels, and compares crowd updates through
 * our navigation layer with the same crowd on bare Detour. The build runs make their geometry once
 * and repeat only the build. The crowd run builds one mesh, gives it to both sides, and in each
 * iteration resets both crowds and then ticks them in turns, adding up a separate clock for each
 * side. Neither crowd may be ticked before its Reset, which places the agents and gives them
 * goals.
 */
#include "bench/navigation/BareDetourCrowd.h"
#include "engine/core/World.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationWorld.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using namespace Engine;

namespace
{
    // A square level of the given size with a scattered set of crates.
    NavInputGeometry Level(float size, int boxes)
    {
        NavInputGeometry geometry;
        geometry.AddPlane(glm::vec3(0.0f), size, size);
        // The fixed seed makes each call draw the same sequence of numbers, so runs measure
        // comparable levels.
        uint32_t seed = 12345;
        auto next = [&]
        {
            // A linear congruential generator that relies on unsigned wrap-around at 32 bits.
            seed = seed * 1664525u + 1013904223u;
            // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0
            // and always below 1.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < boxes; ++i)
        {
            // Crates stay within the middle 80% of the floor: for size 60 the centres lie between
            // -24 and 24 on x and z.
            const glm::vec3 center((next() - 0.5f) * size * 0.8f, 1.0f, (next() - 0.5f) * size * 0.8f);
            geometry.AddBox(center, glm::vec3(1.0f + next() * 2.0f, 1.0f, 1.0f + next() * 2.0f), next() * 90.0f);
        }
        return geometry;
    }

    void BuildLevel(benchmark::State& state, float size, int boxes)
    {
        // Made outside the loop, so the measured time is that of the build alone.
        const NavInputGeometry geometry = Level(size, boxes);
        NavBuildSettings settings;
        NavMeshData data;
        for (auto _ : state)
        {
            std::string error;
            if (!NavMeshBuilder::Build(geometry, settings, data, &error))
                state.SkipWithError(error.c_str());
            // Makes the result count as used, so the compiler cannot drop the build.
            benchmark::DoNotOptimize(data.Bytes.data());
        }
        // Comes from the last build; the input is the same in each iteration.
        state.counters["polygons"] = data.PolygonCount;
    }

    // Target: about 20 ms.
    void BM_NavMeshBuild_60x60_5Boxes(benchmark::State& state) { BuildLevel(state, 60.0f, 5); }
    // Target: under 200 ms.
    void BM_NavMeshBuild_120x120_40Boxes(benchmark::State& state) { BuildLevel(state, 120.0f, 40); }

    constexpr int AgentCount = 100;
    // 120 ticks of 1/60 s are 2 s. The two rounds of an iteration cover 4 s, in which a bare agent
    // at 3.5 m/s walks about 14 m of the 23 m or more to its goal, so the crowd is still moving
    // when the clock stops.
    constexpr int TicksPerRound = 120;
    constexpr float Tick = 1.0f / 60.0f;

    glm::vec3 Start(int i) { return BareDetour::AgentStart(i); }
    glm::vec3 Goal(int i) { return BareDetour::AgentGoal(i); }

    // The same crowd driven by bare Detour calls, set up as NavigationWorld sets up its own.
    struct BareCrowd
    {
        dtNavMesh* Mesh = nullptr;
        dtNavMeshQuery* Query = nullptr;
        // Stays null until the first Reset.
        dtCrowd* Crowd = nullptr;

        explicit BareCrowd(const NavMeshData& data)
        {
            // The mesh frees this buffer itself because of DT_TILE_FREE_DATA, so it gets its own
            // dtAlloc copy and the caller's data stays untouched.
            auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.Bytes.size()), DT_ALLOC_PERM));
            std::memcpy(bytes, data.Bytes.data(), data.Bytes.size());
            Mesh = dtAllocNavMesh();
            Mesh->init(bytes, static_cast<int>(data.Bytes.size()), DT_TILE_FREE_DATA);
            Query = dtAllocNavMeshQuery();
            Query->init(Mesh, 2048);
        }
        ~BareCrowd()
        {
            // Goes before the mesh, which the crowd and the query still refer to.
            dtFreeCrowd(Crowd);
            dtFreeNavMeshQuery(Query);
            dtFreeNavMesh(Mesh);
        }

        void Reset()
        {
            // On the first call Crowd is null, which dtFreeCrowd accepts. Later calls throw the
            // old crowd away, so agents start again without leftover paths or velocities.
            dtFreeCrowd(Crowd);
            Crowd = BareDetour::MakeCrowd(Mesh, Query, AgentCount);
        }
    };

    struct LayerCrowd
    {
        World Owner{7};
        std::shared_ptr<NavigationWorld> Navigation = std::make_shared<NavigationWorld>();
        std::vector<NavMeshAgent*> Agents;
        // Only a reference: the mesh data must outlive this object, because each Reset reads it
        // again.
        const NavMeshData& Data;

        // Creates the agents once. They have no start or goal yet; Reset gives them both.
        explicit LayerCrowd(const NavMeshData& data) : Data(data)
        {
            Owner.AddService(Navigation);
            for (int i = 0; i < AgentCount; ++i)
                Agents.push_back(Owner.CreateGameObject("Agent" + std::to_string(i))->AddComponent<NavMeshAgent>());
        }

        void Reset()
        {
            // Starts come first, so the mesh is set with the agents already in place, and goals
            // are given only once there is a mesh to walk on.
            for (int i = 0; i < AgentCount; ++i)
                Agents[static_cast<size_t>(i)]->GetTransform().SetPosition(Start(i));
            Navigation->SetNavMesh(Data);
            for (int i = 0; i < AgentCount; ++i)
                Agents[static_cast<size_t>(i)]->SetDestination(Goal(i));
        }
    };

    // Both crowds walk the same 100 agents across each other, round by round in the same process;
    // the counters give microseconds per crowd update and the layer's overhead over bare Detour.
    void BM_CrowdUpdate_100Agents_LayerVsDetour(benchmark::State& state)
    {
        const NavMeshData data = []
        {
            NavMeshData built;
            NavMeshBuilder::Build(Level(60.0f, 5), NavBuildSettings{}, built);
            return built;
        }();
        // The layer refers to data while the bare side copies it, so data is declared before both.
        LayerCrowd layer(data);
        BareCrowd bare(data);
        double layerSeconds = 0.0, bareSeconds = 0.0;
        int64_t updates = 0;
        using Clock = std::chrono::steady_clock;
        for (auto _ : state)
        {
            // Resets lie outside the two clocks below. They do count in the benchmark's own time,
            // so compare the sides by the counters.
            layer.Reset();
            bare.Reset();
            // There is no reset between the rounds: the second goes on from where the first left
            // both crowds.
            for (int round = 0; round < 2; ++round)
            {
                // Alternate which runs first so cache warmth does not favour one.
                auto runLayer = [&]
                {
                    const auto begin = Clock::now();
                    // Ticks the navigation service directly instead of stepping the world, so that
                    // only crowd work is timed.
                    for (int t = 0; t < TicksPerRound; ++t)
                        layer.Navigation->Tick(Tick);
                    layerSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
                };
                auto runBare = [&]
                {
                    const auto begin = Clock::now();
                    for (int t = 0; t < TicksPerRound; ++t)
                        bare.Crowd->update(Tick, nullptr);
                    bareSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
                };
                if (round == 0)
                {
                    runLayer();
                    runBare();
                }
                else
                {
                    runBare();
                    runLayer();
                }
            }
            // Counted per side: 2 * 120 = 240 updates for the layer and as many for bare Detour.
            updates += 2 * TicksPerRound;
        }
        // For example 0.024 s over 240 updates is 100 microseconds each.
        state.counters["layer_us"] = layerSeconds * 1e6 / static_cast<double>(updates);
        state.counters["detour_us"] = bareSeconds * 1e6 / static_cast<double>(updates);
        state.counters["overhead_pct"] = (layerSeconds / bareSeconds - 1.0) * 100.0;
    }
}

BENCHMARK(BM_NavMeshBuild_60x60_5Boxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshBuild_120x120_40Boxes)->Unit(benchmark::kMillisecond);
// Repeats iterations until at least 2 s have been measured, since a single one is short and noisy.
BENCHMARK(BM_CrowdUpdate_100Agents_LayerVsDetour)->Unit(benchmark::kMillisecond)->MinTime(2.0);
