/*
 * Declares an extractor animator that adds a saw: it overrides Init and the WorkCycle routine, and
 * keeps one reference to the blade's morph target beside the tuning values. Both curves start as
 * straight lines from 0 to 1.
 */
#pragma once

#include "game/production/ExtractorAnimator.h"

// A machine whose saw blade travels down and back while it spins.
class SawExtractorAnimator : public ExtractorAnimator
{
public:
    static constexpr float minSawBlendshape = 0.0f;
    static constexpr float maxSawBlendshape = 100.0f;

    void Init(Extractor* owner) override;
    static void Reflect(Engine::TypeBuilder<SawExtractorAnimator>& type);

protected:
    Engine::Routine WorkCycle() override;

private:
    Engine::Ref<MorphTarget> saw;
    int rotationsAmount = 3;
    float relativeDuration = 1.0f / 3.0f;
    Engine::AnimationCurve sawMovementCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve sawRotationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
};
