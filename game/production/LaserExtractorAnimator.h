/*
 * Extends ExtractorAnimator with a cycle of spinning and blinking whose turns, flips and length
 * are set per machine.
 */
#pragma once

#include "game/production/ExtractorAnimator.h"

// A machine whose laser head spins while its beams blink.
class LaserExtractorAnimator : public ExtractorAnimator
{
public:
    void Init(Extractor* owner) override;
    static void Reflect(Engine::TypeBuilder<LaserExtractorAnimator>& type);

protected:
    Engine::Routine WorkCycle() override;

private:
    Engine::Ref<Engine::GameObject> lasersHolder;
    Engine::Ref<Engine::GameObject> beams;
    int rotationsAmount = 3;
    int blinksAmount = 10;
    // Share of Duration() that one cycle takes: 9 seconds at one third gives 3.
    float relativeDuration = 1.0f / 3.0f;
    Engine::AnimationCurve rotationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};
