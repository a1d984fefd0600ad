/*
 * Drives one stamp of a press by tweening a blend shape weight during the work cycle. Init puts
 * the weight at its minimum, and each WorkCycle then tweens it from its present value towards the
 * maximum, shaped by the curve.
 */
#include "game/production/SquishExtractorAnimator.h"

#include "engine/tween/Tweens.h"

void SquishExtractorAnimator::Reflect(Engine::TypeBuilder<SquishExtractorAnimator>& type)
{
    ReflectAnimator(type);
    type.Field("squisher", &SquishExtractorAnimator::squisher)
        .Field("relativeDuration", &SquishExtractorAnimator::relativeDuration)
        .Field("squisherCurve", &SquishExtractorAnimator::squisherCurve);
}

void SquishExtractorAnimator::Init(Extractor* owner)
{
    ExtractorAnimator::Init(owner);
    if (MorphTarget* press = squisher.Get())
        press->SetBlendShapeWeight(minSquishBlendshape);
}

Engine::Routine SquishExtractorAnimator::WorkCycle()
{
    ++cyclesPlayed;
    // The stroke takes only a share of the full duration: with the default third, a Duration() of
    // 3 seconds gives 1 second.
    const float cycle = Duration() * relativeDuration;
    MorphTarget* press = squisher.Get();
    // Without a press the cycle still lasts as long, so the timing does not depend on the model.
    if (press == nullptr)
    {
        co_await Engine::WaitSeconds{cycle};
        co_return;
    }
    // The tween outlives this call's raw pointer, so its callbacks check a reference on every
    // step.
    Engine::Ref<MorphTarget> held(press);
    auto stroke = Engine::Tweens::To([held] { return held.Get() != nullptr ? held.Get()->GetBlendShapeWeight() : 0.0f; },
                                     [held](float weight)
                                     {
                                         if (MorphTarget* live = held.Get())
                                             live->SetBlendShapeWeight(weight);
                                     },
                                     maxSquishBlendshape, cycle);
    stroke->SetEase(squisherCurve);
    stroke->SetTarget(&press->GetGameObject());
    co_await stroke->WaitForCompletion();
}
