// One game frame of a busy level: one physics step of 150 bodies and 50 trigger volumes plus
// one crowd update of 100 agents, through our World with PhysicsWorld + NavigationWorld,
// beside the same scene on bare Bullet + Detour calls, stepped in turn in the same run.

#include "bench/navigation/BareDetourCrowd.h"
#include "bench/physics/BareBulletScene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Engine;

namespace
{
    constexpr int BodyCount = 150;
    constexpr int TriggerCount = 50;
    constexpr int AgentCount = 100;
    // OurFrame sets the world's fixed delta to this same value, so one frame asks for one physics
    // step on either side.
    constexpr float Step = 0.02f;
    // 10 s: bodies drop and settle while the agents cross the level and arrive.
    constexpr int FramesPerRun = 500;
    constexpr float FloorSize = 60.0f;

    // BareFrame casts these values to BareBulletScene::Shape, so both enums must list the shapes
    // in the same order.
    enum class Shape
    {
        Box,
        Sphere,
        Capsule,
    };

    // The kinds take turns, so 150 bodies make 50 of each.
    Shape ShapeOf(int i) { return static_cast<Shape>(i % 3); }
    // Three layers of 10 by 5 bodies, 1.6 apart: body 0 starts at (-7.2, 1, -3.2) and body 149 at
    // (7.2, 4.2, 3.2). The capsule, 1.4 high, leaves a gap of 0.2 to the layer above it, so the
    // stack does not start interlocked.
    glm::vec3 BodyAt(int i) { return glm::vec3((i % 10) * 1.6f - 7.2f, 1.0f + (i / 50) * 1.6f, ((i / 10) % 5) * 1.6f - 3.2f); }
    // One zone stands under each column of bodies. With a height of 1 it spans y 0 to 1, so the
    // falling bodies land inside it.
    glm::vec3 TriggerAt(int i) { return glm::vec3((i % 10) * 1.6f - 7.2f, 0.5f, (i / 10) * 1.6f - 3.2f); }
    using BareDetour::AgentGoal;
    using BareDetour::AgentStart;

    const NavMeshData& LevelMesh()
    {
        // Built on the first call and kept for the whole process, so both sides walk on the same
        // bytes and later runs do not pay for the build.
        static const NavMeshData data = []
        {
            NavInputGeometry geometry;
            geometry.AddPlane(glm::vec3(0.0f), FloorSize, FloorSize);
            NavMeshData built;
            NavMeshBuilder::Build(geometry, NavBuildSettings{}, built);
            return built;
        }();
        return data;
    }

    // Counts enters, stays and exits alike, which makes Heard the number of callbacks delivered
    // rather than the number of overlaps.
    class CountingListener : public Component, public ITriggerListener
    {
    public:
        long Heard = 0;
        void OnTriggerEnter(Collider&) override { ++Heard; }
        void OnTriggerStay(Collider&) override { ++Heard; }
        void OnTriggerExit(Collider&) override { ++Heard; }
    };

    // The level as game code builds it, stepped by World::Step.
    struct OurFrame
    {
        OurFrame()
        {
            // Must match the time passed to World::Step in StepOnce. With another value a frame
            // could hold no physics step or several, and the comparison with the bare side would
            // be off.
            world.GetTime().SetFixedDeltaTime(Step);
            world.AddService(physics);
            world.AddService(navigation);
            GameObject* floor = world.CreateGameObject("Floor");
            // A box 1 thick centred at -0.5 has its top at y 0, where the zones stand and the
            // agents start.
            floor->GetTransform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->SetSize({FloorSize, 1, FloorSize});
            for (int i = 0; i < BodyCount; ++i)
            {
                GameObject* object = world.CreateGameObject("Body");
                object->GetTransform().SetPosition(BodyAt(i));
                // Box and sphere keep their default sizes, so the comparison relies on those
                // agreeing with the 0.5 half extents and 0.5 radius in BareBulletScene::AddBody.
                if (ShapeOf(i) == Shape::Box)
                    object->AddComponent<BoxCollider>();
                else if (ShapeOf(i) == Shape::Sphere)
                    object->AddComponent<SphereCollider>();
                else
                {
                    auto* capsule = object->AddComponent<CapsuleCollider>();
                    capsule->SetRadius(0.4f);
                    // This is the full height with both caps: 1.4 - 2 * 0.4 leaves the 0.6 middle
                    // part that the bare scene gives to btCapsuleShape.
                    capsule->SetHeight(1.4f);
                }
                object->AddComponent<Rigidbody>();
            }
            for (int i = 0; i < TriggerCount; ++i)
            {
                GameObject* object = world.CreateGameObject("Zone");
                object->GetTransform().SetPosition(TriggerAt(i));
                auto* box = object->AddComponent<BoxCollider>();
                // Full sizes here, while Bullet takes half of them: the bare zones use 0.6, 0.5,
                // 0.6.
                box->SetSize({1.2f, 1.0f, 1.2f});
                box->SetIsTrigger(true);
                // The raw pointers are only for adding up the counts at the end; they must not be
                // used once this frame object is gone.
                listeners.push_back(object->AddComponent<CountingListener>());
            }
            navigation->SetNavMesh(LevelMesh());
            for (int i = 0; i < AgentCount; ++i)
            {
                GameObject* object = world.CreateGameObject("Agent");
                object->GetTransform().SetPosition(AgentStart(i));
                object->AddComponent<NavMeshAgent>()->SetDestination(AgentGoal(i));
            }
        }

        void StepOnce() { world.Step(Step); }

        // Declared first, so the world is destroyed after the other members.
        World world{5};
        std::shared_ptr<PhysicsWorld> physics = std::make_shared<PhysicsWorld>();
        std::shared_ptr<NavigationWorld> navigation = std::make_shared<NavigationWorld>();
        std::vector<CountingListener*> listeners;
    };

    // The same level on bare calls: Bullet configured as PhysicsWorld configures it, trigger
    // overlaps found and diffed each step, Detour's crowd set up as NavigationWorld sets it up,
    // and moving bodies and agents read back each frame as the layer does.
    struct BareFrame
    {
        BareFrame()
        {
            // Bullet wants half extents: 30, 0.5, 30 for the same 60 by 1 by 60 floor.
            bare.AddStatic(new btBoxShape(btVector3(FloorSize * 0.5f, 0.5f, FloorSize * 0.5f)), btVector3(0, -0.5f, 0), false);
            for (int i = 0; i < BodyCount; ++i)
            {
                const glm::vec3 at = BodyAt(i);
                bare.AddBody(static_cast<BareBulletScene::Shape>(ShapeOf(i)), btVector3(at.x, at.y, at.z));
            }
            for (int i = 0; i < TriggerCount; ++i)
            {
                const glm::vec3 at = TriggerAt(i);
                bare.AddStatic(new btBoxShape(btVector3(0.6f, 0.5f, 0.6f)), btVector3(at.x, at.y, at.z), true);
            }

            const NavMeshData& data = LevelMesh();
            // With DT_TILE_FREE_DATA the nav mesh takes over this buffer and frees it with
            // Detour's own allocator. It therefore has to be a dtAlloc copy, not the shared bytes
            // of LevelMesh, and the destructor does not free it separately.
            auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.Bytes.size()), DT_ALLOC_PERM));
            std::memcpy(bytes, data.Bytes.data(), data.Bytes.size());
            mesh = dtAllocNavMesh();
            mesh->init(bytes, static_cast<int>(data.Bytes.size()), DT_TILE_FREE_DATA);
            query = dtAllocNavMeshQuery();
            // 2048 is the size of the search node pool. The query must be ready before MakeCrowd,
            // which uses it to snap starts and goals to polygons.
            query->init(mesh, 2048);
            crowd = BareDetour::MakeCrowd(mesh, query, AgentCount);
            // Sized once, so the read-back in StepOnce does not allocate.
            agentPositions.resize(AgentCount);
        }

        ~BareFrame()
        {
            // The crowd and the query point into the mesh, so they are freed before it.
            dtFreeCrowd(crowd);
            dtFreeNavMeshQuery(query);
            dtFreeNavMesh(mesh);
        }

        void StepOnce()
        {
            bare.StepOnce();
            crowd->update(Step, nullptr);
            // The crowd was filled in order from empty, so agent i sits in slot i and its position
            // goes to the same index here.
            for (int i = 0; i < AgentCount; ++i)
                std::memcpy(&agentPositions[static_cast<size_t>(i)].x, crowd->getAgent(i)->npos, sizeof(float) * 3);
        }

        BareBulletScene bare{Step};
        dtNavMesh* mesh = nullptr;
        dtNavMeshQuery* query = nullptr;
        dtCrowd* crowd = nullptr;
        std::vector<glm::vec3> agentPositions;
    };

    // Both levels stepped frame by frame in turn, alternating which goes first, each frame timed,
    // so both see the same machine load and cache warmth. Target: under 1 ms a frame on one core,
    // the layer at most 20% over the bare calls.
    void BM_FramePhysicsAndCrowd_LayerVsBare(benchmark::State& state)
    {
        using Clock = std::chrono::steady_clock;
        // Milliseconds summed over all iterations; they are divided by the frame count only at the
        // end.
        double ours = 0.0, bare = 0.0;
        double fixedSteps = 0.0;
        long heard = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            // Each iteration starts from fresh scenes, because settled bodies and arrived agents
            // cost less than moving ones.
            auto our = std::make_unique<OurFrame>();
            auto plain = std::make_unique<BareFrame>();
            our->StepOnce();  // Starts and the first crowd placement are set-up, not frame cost
            plain->StepOnce();
            // Taken after the warm-up step, so that step is not counted among the fixed steps.
            const double fixedBefore = our->world.GetTime().FixedTime();
            state.ResumeTiming();
            for (int i = 0; i < FramesPerRun; ++i)
            {
                // Even frames run our side first, odd frames the bare side.
                const bool ourFirst = (i & 1) == 0;
                const auto t0 = Clock::now();
                ourFirst ? our->StepOnce() : plain->StepOnce();
                const auto t1 = Clock::now();
                ourFirst ? plain->StepOnce() : our->StepOnce();
                const auto t2 = Clock::now();
                const double first = std::chrono::duration<double, std::milli>(t1 - t0).count();
                const double second = std::chrono::duration<double, std::milli>(t2 - t1).count();
                // Puts each time back on the side it belongs to: in frame 1 the bare side ran
                // first, so first goes to bare and second to ours.
                ours += ourFirst ? first : second;
                bare += ourFirst ? second : first;
            }
            state.PauseTiming();
            // Simulated seconds turned back into steps: 10 s more on the fixed clock at 0.02 s a
            // step make 500.
            fixedSteps += (our->world.GetTime().FixedTime() - fixedBefore) / Step;
            // Has to be read before our.reset() destroys the listeners.
            for (CountingListener* listener : our->listeners)
                heard += listener->Heard;
            benchmark::DoNotOptimize(plain->bare.Events());
            // Tearing down happens while the timer is paused, like the building.
            our.reset();
            plain.reset();
            state.ResumeTiming();
        }
        // Three iterations of 500 frames make 1500.
        const double frames = static_cast<double>(state.iterations()) * FramesPerRun;
        state.counters["ours_ms"] = ours / frames;
        state.counters["bare_ms"] = bare / frames;
        // For example 0.6 ms against 0.5 ms gives 20, the limit named in the target.
        state.counters["overhead_pct"] = (ours / bare - 1.0) * 100.0;
        // Should read 1: exactly one physics step a frame.
        state.counters["physics_steps_per_frame"] = fixedSteps / frames;
        // Enters, stays and exits together, so resting bodies can keep this above zero long after
        // the drop.
        state.counters["trigger_calls_per_frame"] = static_cast<double>(heard) / frames;
    }
}

// The iteration count is fixed because one iteration is already a whole run of 500 frames; the
// three repetitions show how much the result varies.
BENCHMARK(BM_FramePhysicsAndCrowd_LayerVsBare)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
