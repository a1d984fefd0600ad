#pragma once

#include "engine/core/PoolAllocator.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine
{
    // A timeline of tweens and callbacks played as one tween. Tweens placed in a sequence are
    // driven by it alone.
    class Sequence : public Tween
    {
    public:
        Sequence() { ease = Ease::Linear; }

        Sequence& Append(const std::shared_ptr<Tween>& tween);
        // Starts with the most recently appended (or joined) tween.
        Sequence& Join(const std::shared_ptr<Tween>& tween);
        Sequence& Insert(float at, const std::shared_ptr<Tween>& tween);
        Sequence& AppendInterval(float seconds);
        Sequence& PrependInterval(float seconds);
        Sequence& AppendCallback(Callback callback);
        Sequence& InsertCallback(float at, Callback callback);

    protected:
        float LoopDuration() const override { return duration; }
        void Render(float loopTime, float previousLoopTime) override;

    private:
        struct Item
        {
            std::shared_ptr<Tween> Child;
            float Start;
        };
        struct Cue
        {
            Callback Action;
            float At;
        };
        void Adopt(const std::shared_ptr<Tween>& tween, float start);

        // Sequences are built during play (gates, pop-ups): their lists come from the pool too.
        std::vector<Item, PoolAllocator<Item>> items;
        std::vector<Cue, PoolAllocator<Cue>> cues;
        float duration = 0.0f;
        float lastStart = 0.0f;
    };
}
