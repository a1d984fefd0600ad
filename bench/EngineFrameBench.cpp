// One World::Step with 1,000 objects carrying three behaviours each: the per-frame cost of
// the engine's lifecycle loops (target: under 50 µs for the trivial behaviours).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;
    constexpr int ObjectCount = 1000;

    // Three distinct types, so the loops dispatch through different vtables as real scenes do.
    class Spinner : public Engine::Component
    {
    public:
        // Settles at 2/3 instead of decaying: subnormal floats would make this the slow part.
        void FixedUpdate() override { velocity = 1.0f - velocity * 0.5f; }
        void Update() override { angle += velocity; }
        void LateUpdate() override { shown = angle; }

    private:
        float angle = 0.0f;
        float velocity = 1.0f;
        float shown = 0.0f;
    };

    class Counter : public Engine::Component
    {
    public:
        void FixedUpdate() override { ++fixedTicks; }
        void Update() override { ++frames; }
        void LateUpdate() override { total += frames; }

    private:
        int fixedTicks = 0;
        int frames = 0;
        long long total = 0;
    };

    class Blinker : public Engine::Component
    {
    public:
        void FixedUpdate() override { phase ^= 1u; }
        void Update() override { lit = (phase & 1u) != 0; }
        void LateUpdate() override { changes += lit ? 1u : 0u; }

    private:
        unsigned phase = 0;
        unsigned changes = 0;
        bool lit = false;
    };

    // Moves its object and reads its world position back, so transforms are dirtied and
    // recomputed every frame.
    class Drifter : public Engine::Component
    {
    public:
        void Update() override { GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(0.001f, 0.0f, 0.0f)); }
        void LateUpdate() override { seen += GetTransform().Position().x; }

    private:
        float seen = 0.0f;
    };

    template <class... Behaviours>
    void AddBehaviours(Engine::GameObject& object)
    {
        (object.AddComponent<Behaviours>(), ...);
    }

    void Prepare(Engine::World& world)
    {
        // One fixed step per frame, so every iteration does the same work.
        world.GetTime().SetFixedDeltaTime(FrameTime);
        world.Step(FrameTime);  // runs the Starts
    }

    void ReportFrames(benchmark::State& state, Engine::World& world)
    {
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }

    // 10 roots, 90 children, 900 grandchildren.
    template <class... Behaviours>
    void BuildHierarchy(Engine::World& world)
    {
        for (int r = 0; r < 10; ++r)
        {
            Engine::GameObject* root = world.CreateGameObject("Root");
            AddBehaviours<Behaviours...>(*root);
            for (int c = 0; c < 9; ++c)
            {
                Engine::GameObject* child = world.CreateGameObject("Child");
                child->GetTransform().SetParent(&root->GetTransform(), false);
                AddBehaviours<Behaviours...>(*child);
                for (int g = 0; g < 10; ++g)
                {
                    Engine::GameObject* grandchild = world.CreateGameObject("Grandchild");
                    grandchild->GetTransform().SetParent(&child->GetTransform(), false);
                    AddBehaviours<Behaviours...>(*grandchild);
                }
            }
        }
    }
}

static void BM_FrameFlat(benchmark::State& state)
{
    Engine::World world(1);
    for (int i = 0; i < ObjectCount; ++i)
        AddBehaviours<Spinner, Counter, Blinker>(*world.CreateGameObject("Object"));
    Prepare(world);
    for (auto _ : state)
        world.Step(FrameTime);
    ReportFrames(state, world);
}
BENCHMARK(BM_FrameFlat)->Unit(benchmark::kMicrosecond);

static void BM_FrameHierarchy(benchmark::State& state)
{
    Engine::World world(1);
    BuildHierarchy<Spinner, Counter, Blinker>(world);
    Prepare(world);
    for (auto _ : state)
        world.Step(FrameTime);
    ReportFrames(state, world);
}
BENCHMARK(BM_FrameHierarchy)->Unit(benchmark::kMicrosecond);

// Not engine overhead alone: every object also moves and reads its world position.
static void BM_FrameHierarchyMoving(benchmark::State& state)
{
    Engine::World world(1);
    BuildHierarchy<Spinner, Counter, Drifter>(world);
    Prepare(world);
    for (auto _ : state)
        world.Step(FrameTime);
    ReportFrames(state, world);
}
BENCHMARK(BM_FrameHierarchyMoving)->Unit(benchmark::kMicrosecond);

// The same objects with their behaviours disabled: what the loops cost when nothing runs.
static void BM_FrameFlatDisabled(benchmark::State& state)
{
    Engine::World world(1);
    for (int i = 0; i < ObjectCount; ++i)
    {
        Engine::GameObject* object = world.CreateGameObject("Object");
        AddBehaviours<Spinner, Counter, Blinker>(*object);
        for (const auto& component : object->Components())
            component->SetEnabled(false);
    }
    Prepare(world);
    for (auto _ : state)
        world.Step(FrameTime);
    ReportFrames(state, world);
}
BENCHMARK(BM_FrameFlatDisabled)->Unit(benchmark::kMicrosecond);
