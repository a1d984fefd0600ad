/*
 * Declares the press animator, which counts the work cycles it has started and exposes that count
 * read-only.
 */
#pragma once

#include "game/production/ExtractorAnimator.h"

// A press that stamps down and rises again once per cycle.
class SquishExtractorAnimator : public ExtractorAnimator
{
public:
    static constexpr float minSquishBlendshape = 0.0f;
    static constexpr float maxSquishBlendshape = 100.0f;

    void Init(Extractor* owner) override;
    static void Reflect(Engine::TypeBuilder<SquishExtractorAnimator>& type);
    int CyclesPlayed() const { return cyclesPlayed; }

protected:
    Engine::Routine WorkCycle() override;

private:
    Engine::Ref<MorphTarget> squisher;
    float relativeDuration = 1.0f / 3.0f;
    Engine::AnimationCurve squisherCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Raised at the start of WorkCycle, so it includes a cycle still running and those without a
    // press.
    int cyclesPlayed = 0;
};
