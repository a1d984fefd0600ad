// One physics step of 150 bodies and 50 trigger volumes through our layer, beside the same
// scene on bare Bullet calls, plus the non-allocating queries, and a crowd of kinematic bodies
// with sensors that only meet the player.

#include "bench/AllocationCounter.h"
#include "bench/physics/BareBulletScene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
    // Installed together with CountedFree: blocks from malloc here have to end up in free there.
    void* CountedAlloc(size_t size)
    {
        Bench::CountAllocation();
        return std::malloc(size);
    }
    void CountedFree(void* memory) { std::free(memory); }

    // Bullet allocates through its own hook; route it through the counter from the start.
    const bool bulletHooked = []
    {
        btAlignedAllocSetCustom(CountedAlloc, CountedFree);
        return true;
    }();
}

namespace
{
    constexpr int BodyCount = 150;
    constexpr int TriggerCount = 50;
    constexpr float Step = 0.02f;
    // The same 10 s of simulation, from the drop to rest, for both sides.
    constexpr int StepsPerRun = 500;

    // BareScene casts these to BareBulletScene::Shape, so the order has to match there.
    enum class Shape
    {
        Box,
        Sphere,
        Capsule,
    };

    struct BodySpec
    {
        Shape Kind;
        glm::vec3 Position;
    };

    // The one list both scenes are built from, so they start with identical bodies. It is a grid
    // of 10 by 5 in three layers: body 57 has x 7, z 0, y 1 and lands at (4, 2.6, -3.2) as a box.
    std::vector<BodySpec> Bodies()
    {
        std::vector<BodySpec> specs;
        for (int i = 0; i < BodyCount; ++i)
        {
            const int x = i % 10;
            const int z = (i / 10) % 5;
            const int y = i / 50;
            specs.push_back({static_cast<Shape>(i % 3), glm::vec3(x * 1.6f - 7.2f, 1.0f + y * 1.6f, z * 1.6f - 3.2f)});
        }
        return specs;
    }

    // Fifty zone centres on the same x and z grid as the bodies. At height 0.5 and 1 high they
    // rest on the floor, so the lowest layer drops into them.
    std::vector<glm::vec3> Triggers()
    {
        std::vector<glm::vec3> at;
        for (int i = 0; i < TriggerCount; ++i)
            at.emplace_back((i % 10) * 1.6f - 7.2f, 0.5f, (i / 10) * 1.6f - 3.2f);
        return at;
    }

    // Adds up each callback of any kind, so an overlap that lasts goes on raising the count.
    class CountingListener : public Engine::Component, public Engine::ITriggerListener
    {
    public:
        long Heard = 0;
        void OnTriggerEnter(Engine::Collider&) override { ++Heard; }
        void OnTriggerStay(Engine::Collider&) override { ++Heard; }
        void OnTriggerExit(Engine::Collider&) override { ++Heard; }
    };

    // The scene as game code builds it.
    struct OurScene
    {
        OurScene()
        {
            world.AddService(physics);
            Engine::GameObject* floor = world.CreateGameObject("Floor");
            // The floor is 1 thick, so this puts its top at y 0.
            floor->GetTransform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
            for (const BodySpec& spec : Bodies())
            {
                Engine::GameObject* object = world.CreateGameObject("Body");
                object->GetTransform().SetPosition(spec.Position);
                // Boxes and spheres use the collider defaults, which have to agree with the 0.5
                // half extents and radius of the bare scene.
                if (spec.Kind == Shape::Box)
                    object->AddComponent<Engine::BoxCollider>();
                else if (spec.Kind == Shape::Sphere)
                    object->AddComponent<Engine::SphereCollider>();
                else
                {
                    auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
                    capsule->SetRadius(0.4f);
                    // Includes the caps; the bare capsule is given only the middle part, 1.4 - 2 *
                    // 0.4 = 0.6.
                    capsule->SetHeight(1.4f);
                }
                object->AddComponent<Engine::Rigidbody>();
            }
            for (const glm::vec3& at : Triggers())
            {
                Engine::GameObject* object = world.CreateGameObject("Zone");
                object->GetTransform().SetPosition(at);
                auto* box = object->AddComponent<Engine::BoxCollider>();
                box->SetSize({1.2f, 1.0f, 1.2f});
                box->SetIsTrigger(true);
                listeners.push_back(object->AddComponent<CountingListener>());
            }
        }

        // Calls the physics service directly rather than World::Step, so nothing else in the world
        // is timed.
        void StepOnce() { physics->Simulate(Step); }

        Engine::World world;
        std::shared_ptr<Engine::PhysicsWorld> physics = std::make_shared<Engine::PhysicsWorld>();
        std::vector<CountingListener*> listeners;
    };

    // The same scene on bare Bullet.
    struct BareScene
    {
        BareScene()
        {
            // Half extents of the 40 by 1 by 40 floor in OurScene.
            bare.AddStatic(new btBoxShape(btVector3(20, 0.5f, 20)), btVector3(0, -0.5f, 0), false);
            for (const BodySpec& spec : Bodies())
                bare.AddBody(static_cast<BareBulletScene::Shape>(spec.Kind), btVector3(spec.Position.x, spec.Position.y, spec.Position.z));
            // Half of the 1.2 by 1 by 1.2 zones of OurScene; the last argument makes them
            // triggers.
            for (const glm::vec3& at : Triggers())
                bare.AddStatic(new btBoxShape(btVector3(0.6f, 0.5f, 0.6f)), btVector3(at.x, at.y, at.z), true);
        }

        void StepOnce() { bare.StepOnce(); }
        long Events() const { return bare.Events(); }

        BareBulletScene bare{Step};
    };

    // Works for a type with a default constructor that builds the scene and a StepOnce that
    // advances it.
    template <class Scene>
    void RunSteps(benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            // A new scene for each iteration, so the run covers the drop again instead of bodies
            // already at rest.
            auto scene = std::make_unique<Scene>();
            state.ResumeTiming();
            for (int i = 0; i < StepsPerRun; ++i)
                scene->StepOnce();
            state.PauseTiming();
            // Destroyed while the timer is paused, so teardown is not charged to the steps.
            scene.reset();
            state.ResumeTiming();
        }
    }

    void BM_StepOurLayer(benchmark::State& state) { RunSteps<OurScene>(state); }
    void BM_StepBareBullet(benchmark::State& state) { RunSteps<BareScene>(state); }

    // Both scenes stepped in turn, each step timed, so both see the same machine load.
    void BM_StepOverhead(benchmark::State& state)
    {
        using Clock = std::chrono::steady_clock;
        double ours = 0.0;
        double bare = 0.0;
        long heard = 0;
        for (auto _ : state)
        {
            // Building these does count in the benchmark's own time, but not in the two sums, so
            // the counters are what to compare.
            OurScene our;
            BareScene plain;
            for (int i = 0; i < StepsPerRun; ++i)
            {
                auto start = Clock::now();
                our.StepOnce();
                // One reading ends our step and starts the bare one, so there is no untimed gap
                // between them.
                auto middle = Clock::now();
                plain.StepOnce();
                auto end = Clock::now();
                ours += std::chrono::duration<double, std::milli>(middle - start).count();
                bare += std::chrono::duration<double, std::milli>(end - middle).count();
            }
            for (CountingListener* listener : our.listeners)
                heard += listener->Heard;
            // Uses the bare scene's event count so that its overlap search cannot be removed as
            // dead code.
            benchmark::DoNotOptimize(plain.Events());
        }
        // 3 iterations of 500 steps make 1500.
        const double steps = static_cast<double>(state.iterations()) * StepsPerRun;
        state.counters["ours_ms"] = ours / steps;
        state.counters["bare_ms"] = bare / steps;
        // Zero means equal cost, and a negative value means our layer was faster.
        state.counters["overhead_pct"] = (ours / bare - 1.0) * 100.0;
        state.counters["trigger_calls_per_step"] = static_cast<double>(heard) / steps;
    }

    // A zombie crowd as the game builds it: each a kinematic capsule plus two sensor spheres on
    // kinematic child bodies, on a layer that only meets the player's; the crowd walks in
    // circles through and around one player body standing in the middle.
    struct CrowdScene
    {
        static constexpr int PlayerLayer = 6;
        static constexpr int ZombieLayer = 7;
        static constexpr int SenseLayer = 8;

        explicit CrowdScene(int count)
        {
            world.AddService(physics);
            Engine::PhysicsSettings& settings = physics->Settings();
            // Leaves the player as the only layer the sensors meet. The loop also passes
            // SenseLayer itself, so sensors do not report each other.
            for (int layer = 0; layer < Engine::PhysicsSettings::LayerCount; ++layer)
                if (layer != PlayerLayer)
                    settings.SetLayerCollision(SenseLayer, layer, false);
            // Zombies walk through one another, but their setting towards the player is left as it
            // is.
            settings.SetLayerCollision(ZombieLayer, ZombieLayer, false);

            Engine::GameObject* player = world.CreateGameObject("Player");
            player->SetLayer(PlayerLayer);
            player->GetTransform().SetPosition({0, 0, 0});
            auto* capsule = player->AddComponent<Engine::CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            // Raising the centre by half the height puts the feet at the object's origin: the
            // capsule spans y 0 to 1.8.
            capsule->SetCenter({0, 0.9f, 0});
            auto* body = player->AddComponent<Engine::Rigidbody>();
            // The scene has no floor, so with gravity the player would fall out of the crowd.
            body->SetUseGravity(false);
            // Keeps the capsule upright when zombies push against it.
            body->SetFreezeRotation(true, true, true);
            listeners.push_back(player->AddComponent<CountingListener>());

            for (int i = 0; i < count; ++i)
            {
                Engine::GameObject* zombie = world.CreateGameObject("Zombie");
                zombie->SetLayer(ZombieLayer);
                auto* shape = zombie->AddComponent<Engine::CapsuleCollider>();
                shape->SetRadius(0.4f);
                shape->SetHeight(1.8f);
                shape->SetCenter({0, 0.9f, 0});
                // Kinematic, because Place sets the position in each step and the solver must not
                // move the zombie.
                zombie->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
                // Local +z is the walking direction. This large sphere reaches from 0.8 behind the
                // zombie to 5.6 ahead, the small one below from 0.1 behind to 1.5 ahead.
                Sensor(*zombie, 3.2f, {0, 1, 2.4f});
                Sensor(*zombie, 0.8f, {0, 1, 0.7f});
                zombies.push_back(zombie);
            }
            // Puts the crowd on its circles before the first step; until here the zombies have
            // been given no position.
            Place();
        }

        void Sensor(Engine::GameObject& zombie, float radius, glm::vec3 center)
        {
            Engine::GameObject* sense = world.CreateGameObject("Sense");
            sense->SetLayer(SenseLayer);
            // As a child the sensor follows the zombie, so Place has to move only the parent.
            sense->GetTransform().SetParent(&zombie.GetTransform(), false);
            auto* sphere = sense->AddComponent<Engine::SphereCollider>();
            sphere->SetRadius(radius);
            sphere->SetCenter(center);
            sphere->SetIsTrigger(true);
            // The sensor has a body of its own, which makes it a second moving object beside the
            // zombie's capsule.
            auto* body = sense->AddComponent<Engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            listeners.push_back(sense->AddComponent<CountingListener>());
        }

        // Circles of 2 to 12 m around the player, at about 1.5 m/s.
        void Place()
        {
            for (size_t i = 0; i < zombies.size(); ++i)
            {
                // Eleven rings from 2 to 12, filled in turn.
                const float radius = 2.0f + static_cast<float>(i % 11);
                // Dividing by the radius gives the same walking speed on all rings: at radius 3
                // the angle grows by 0.5 rad/s, which is 1.5 m/s along the circle. The first term
                // spreads the zombies around so that they do not start in a line.
                const float angle = static_cast<float>(i) * 2.39996f + time * 1.5f / radius;
                const glm::vec3 at(radius * std::cos(angle), 0, radius * std::sin(angle));
                // The tangent of the circle, pointing the way the angle grows.
                const glm::vec3 heading(-std::sin(angle), 0, std::cos(angle));
                // quatLookAt turns -z towards its argument, so the negated heading makes +z, where
                // the sensors sit, face forward.
                zombies[i]->GetTransform().SetPositionAndRotation(at, glm::quatLookAt(-heading, glm::vec3(0, 1, 0)));
            }
        }

        void StepOnce()
        {
            // Time moves first, so the poses given to Simulate are those for the end of this step.
            time += Step;
            Place();
            physics->Simulate(Step);
        }

        // Total over the player's listener and those of the sensors since the scene was built.
        long Heard() const
        {
            long heard = 0;
            for (const CountingListener* listener : listeners)
                heard += listener->Heard;
            return heard;
        }

        Engine::World world;
        std::shared_ptr<Engine::PhysicsWorld> physics = std::make_shared<Engine::PhysicsWorld>();
        std::vector<Engine::GameObject*> zombies;
        std::vector<CountingListener*> listeners;
        // Read by Place already during construction, which is why it needs its initial value.
        float time = 0.0f;
    };

    void BM_SensorCrowdStep(benchmark::State& state)
    {
        // The crowd size comes from Arg in the registration below.
        CrowdScene scene(static_cast<int>(state.range(0)));
        for (int i = 0; i < 100; ++i)  // pairs and trees settle
            scene.StepOnce();
        // Subtracted later, so callbacks from the settling steps stay out of the average.
        const long before = scene.Heard();
        for (auto _ : state)
            scene.StepOnce();
        // The lower bound of 1 avoids dividing by zero when no iteration ran.
        state.counters["trigger_calls_per_step"] =
            static_cast<double>(scene.Heard() - before) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    }

    // Queries after warm-up: how many allocations each one makes (the target is none).
    void BM_Queries(benchmark::State& state)
    {
        OurScene scene;
        // 100 steps are 2 s of falling, so the queries meet bodies that have come down to the
        // floor.
        for (int i = 0; i < 100; ++i)
            scene.StepOnce();
        // The caller provides the room for results, so the queries need not return containers of
        // their own.
        std::array<Engine::Collider*, 16> overlaps{};
        std::array<Engine::RaycastHit, 8> hits{};
        Engine::RaycastHit hit;
        int found = 0;
        for (int i = 0; i < 10; ++i)  // warm-up: pools fill
        {
            // The same three queries as in the measured loop, so that what they need is in place
            // before counting starts.
            found += scene.physics->OverlapSphere({0, 0.5f, 0}, 2.0f, overlaps);
            found += scene.physics->RaycastAll({-10, 0.4f, 0}, {1, 0, 0}, hits);
            found += scene.physics->Raycast({0, 10, 0}, {0, -1, 0}, hit) ? 1 : 0;
        }
        // Taken after building and warm-up, so only the measured loop adds to the difference.
        const long before = Bench::Allocations();
        long queries = 0;
        for (auto _ : state)
        {
            found += scene.physics->OverlapSphere({0, 0.5f, 0}, 2.0f, overlaps);
            found += scene.physics->RaycastAll({-10, 0.4f, 0}, {1, 0, 0}, hits);
            found += scene.physics->Raycast({0, 10, 0}, {0, -1, 0}, hit) ? 1 : 0;
            queries += 3;
        }
        benchmark::DoNotOptimize(found);
        // One allocation in each iteration would show as 0.33, since an iteration makes three
        // queries.
        state.counters["allocs_per_query"] =
            static_cast<double>(Bench::Allocations() - before) / static_cast<double>(std::max(1L, queries));
        // found also includes the 10 warm-up rounds, hence the 10 in the divisor.
        state.counters["found_per_iter"] = static_cast<double>(found) / static_cast<double>(state.iterations() + 10);
    }
}

// Iterations are fixed at 3 because one is a complete run of 500 steps.
BENCHMARK(BM_StepOurLayer)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_StepBareBullet)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_StepOverhead)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
// No fixed count here: a round of queries is so short that the library chooses how often to repeat
// it.
BENCHMARK(BM_Queries)->Unit(benchmark::kMicrosecond);
// 200 zombies with two sensors each make 600 kinematic bodies around the one player.
BENCHMARK(BM_SensorCrowdStep)->Arg(200)->Unit(benchmark::kMicrosecond);
