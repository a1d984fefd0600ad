/*
 * Measures what advancing a fixed crowd of tweens costs per frame. The manager is registered as a
 * world service before the first tween is made, and one world step gets the tweens going. The
 * timed loop then calls the manager's update directly, so the rest of the world's step stays out
 * of the figure.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

namespace
{
    // 2,000 running tweens (moves, scales, value tweens and a few sequences) advanced one frame.
    void BM_TweenFrame(benchmark::State& state)
    {
        Engine::World world(1);
        auto manager = std::make_shared<Engine::TweenManager>();
        world.AddService(manager);
        world.CreateScene("Bench", "", 0);
        const int count = static_cast<int>(state.range(0));
        // Sized once, before any tween exists: the value callbacks hold a reference to this vector
        // and write by index, so it must keep its size while they run.
        std::vector<float> values(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            Engine::GameObject* object = world.CreateGameObject("Tweened");
            // An even mix: with 2000 objects each case gets 500. Durations are huge next to a 1/60
            // frame, so the load does not thin out early.
            switch (i % 4)
            {
            case 0:
                Engine::Tweens::Move(object->GetTransform(), {1, 2, 3}, 1000.0f)->SetLoops(-1, Engine::LoopType::Yoyo);
                break;
            case 1:
                Engine::Tweens::Scale(object->GetTransform(), 2.0f, 1000.0f)->SetEase(Engine::Ease::OutBounce);
                break;
            case 2:
                Engine::Tweens::Value(0, 1, 1000.0f, [&values, i](float v) { values[static_cast<size_t>(i)] = v; });
                break;
            default:
            {
                // Two parts of 500 add up to the 1000 of the other cases.
                auto sequence = Engine::Tweens::CreateSequence();
                sequence->Append(Engine::Tweens::LocalMove(object->GetTransform(), {0, 1, 0}, 500.0f));
                sequence->Append(Engine::Tweens::PunchScale(object->GetTransform(), {0.2f, 0.2f, 0.2f}, 500.0f));
                break;
            }
            }
        }
        world.Step(1.0f / 60.0f);  // warm-up: every tween begins
        for (auto _ : state)
            manager->AfterUpdate(world);
        state.counters["tweens"] = static_cast<double>(manager->ActiveCount());
    }
    BENCHMARK(BM_TweenFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);
}
