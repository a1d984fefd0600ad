#pragma once

#include "engine/tween/Tween.h"

namespace Engine
{
    // A tween of one value through functions: begin reads the start, apply writes the state for an
    // eased progress (and the raw time fraction, for punches and shakes that keep their own shape).
    class Tweener : public Tween
    {
    public:
        using BeginFunction = InlineFunction<void()>;
        using ApplyFunction = InlineFunction<void(float eased, float raw), 64>;

        Tweener(float duration, BeginFunction begin, ApplyFunction apply)
            : duration(duration < 0.0f ? 0.0f : duration), begin(std::move(begin)), apply(std::move(apply))
        {
        }

    protected:
        float LoopDuration() const override { return duration; }
        void Begin() override
        {
            if (begin)
                begin();
        }
        void Render(float loopTime, float) override
        {
            float raw = duration > 0.0f ? loopTime / duration : 1.0f;
            if (apply)
                apply(Eased(raw), raw);
        }

    private:
        float duration;
        BeginFunction begin;
        ApplyFunction apply;
    };
}
