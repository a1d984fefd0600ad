/*
 * Plays one work cycle as a single tween sequence: the holder spins while timed callbacks flip the
 * beams on and off. Init leaves the beams hidden, which is the state the flips count from. The
 * coroutine resumes when the whole sequence has completed.
 */
#include "game/production/LaserExtractorAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void LaserExtractorAnimator::Reflect(Engine::TypeBuilder<LaserExtractorAnimator>& type)
{
    ReflectAnimator(type);
    type.Field("lasersHolder", &LaserExtractorAnimator::lasersHolder)
        .Field("beams", &LaserExtractorAnimator::beams)
        .Field("rotationsAmount", &LaserExtractorAnimator::rotationsAmount)
        .Field("blinksAmount", &LaserExtractorAnimator::blinksAmount)
        .Field("relativeDuration", &LaserExtractorAnimator::relativeDuration)
        .Field("rotationCurve", &LaserExtractorAnimator::rotationCurve);
}

void LaserExtractorAnimator::Init(Extractor* owner)
{
    ExtractorAnimator::Init(owner);
    if (Engine::GameObject* rays = beams.Get())
        rays->SetActive(false);
}

Engine::Routine LaserExtractorAnimator::WorkCycle()
{
    // The cycle takes a fraction of the machine's duration: 3 seconds at one third gives 1 second.
    const float cycle = Duration() * relativeDuration;
    auto sequence = Engine::Tweens::CreateSequence();
    sequence->SetTarget(&GetGameObject());
    if (Engine::GameObject* holder = lasersHolder.Get())
    {
        Engine::Transform& spin = holder->GetTransform();
        // The end angle adds whole turns to the current one, so 3 rotations from 20 degrees end at
        // 1100 and the head faces the same way again. Interpolating Euler angles is what keeps the
        // turns, since as an orientation the end equals the start.
        glm::vec3 end = spin.LocalEulerAngles() + glm::vec3(0.0f, 360.0f * static_cast<float>(rotationsAmount), 0.0f);
        auto turn = Engine::Tweens::LocalRotate(spin, end, cycle, Engine::RotateMode::Euler);
        turn->SetEase(rotationCurve);
        sequence->Append(turn);
    }
    else
        sequence->AppendInterval(cycle);
    // The beams flip at the end of each of blinksAmount equal slices, so an even count ends hidden.
    Engine::Ref<Engine::GameObject> rays = beams;
    // In a 1 second cycle with 10 blinks the flips fall at 0.1, 0.2 and so on up to 1.0. Each one
    // resolves the reference again, as the beams may be gone by then.
    for (int i = 1; i <= blinksAmount && blinksAmount > 0; ++i)
        sequence->InsertCallback(cycle * static_cast<float>(i) / static_cast<float>(blinksAmount),
                                 [rays]
                                 {
                                     if (Engine::GameObject* live = rays.Get())
                                         live->SetActive(!live->ActiveSelf());
                                 });
    co_await sequence->WaitForCompletion();
}
