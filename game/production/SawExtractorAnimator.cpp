/*
 * Plays a saw's work cycle by moving the blade through its morph weight and spinning it at the
 * same time. The two tweens share one sequence and one length but ease separately, and the
 * coroutine ends when the sequence does.
 */
#include "game/production/SawExtractorAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void SawExtractorAnimator::Reflect(Engine::TypeBuilder<SawExtractorAnimator>& type)
{
    ReflectAnimator(type);
    type.Field("saw", &SawExtractorAnimator::saw)
        .Field("rotationsAmount", &SawExtractorAnimator::rotationsAmount)
        .Field("relativeDuration", &SawExtractorAnimator::relativeDuration)
        .Field("sawMovementCurve", &SawExtractorAnimator::sawMovementCurve)
        .Field("sawRotationCurve", &SawExtractorAnimator::sawRotationCurve);
}

void SawExtractorAnimator::Init(Extractor* owner)
{
    ExtractorAnimator::Init(owner);
    // Puts the blade at the start of its travel before the first cycle.
    if (MorphTarget* blade = saw.Get())
        blade->SetBlendShapeWeight(minSawBlendshape);
}

Engine::Routine SawExtractorAnimator::WorkCycle()
{
    const float cycle = Duration() * relativeDuration;
    MorphTarget* blade = saw.Get();
    if (blade == nullptr)
    {
        // A machine without a blade still waits out the cycle, so its timing matches one that has
        // it.
        co_await Engine::WaitSeconds{cycle};
        co_return;
    }
    // The tween callbacks run in later frames, so they hold a reference and resolve it on each
    // call instead of keeping the raw pointer.
    Engine::Ref<MorphTarget> held(blade);
    auto sequence = Engine::Tweens::CreateSequence();
    sequence->SetTarget(&blade->GetGameObject());
    auto travel = Engine::Tweens::To([held] { return held.Get() != nullptr ? held.Get()->GetBlendShapeWeight() : 0.0f; },
                                     [held](float weight)
                                     {
                                         if (MorphTarget* live = held.Get())
                                             live->SetBlendShapeWeight(weight);
                                     },
                                     maxSawBlendshape, cycle);
    travel->SetEase(sawMovementCurve);
    // Two rotations make an end angle of 720 degrees. The blade's morph target must leave rotation
    // undriven, or each weight step would overwrite the spin.
    auto spin = Engine::Tweens::LocalRotate(blade->GetTransform(), glm::vec3(0.0f, 360.0f * static_cast<float>(rotationsAmount), 0.0f),
                                            cycle, Engine::RotateMode::Euler);
    spin->SetEase(sawRotationCurve);
    // Join starts the spin together with the travel; a second Append would play it afterwards and
    // double the cycle.
    sequence->Append(travel).Join(spin);
    co_await sequence->WaitForCompletion();
}
