/*
 * Places child tweens and callbacks on one timeline and drives them from the sequence's own time.
 * The builder calls record a start for each child and extend duration, so their order matters:
 * Append uses the current end, Join the last start. Render then seeks each child to its local time
 * and fires the callbacks that were passed.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

namespace Engine
{
    void Sequence::Adopt(const std::shared_ptr<Tween>& tween, float start)
    {
        if (!tween || tween.get() == this)
            return;
        tween->owner = this;
        // A child's own delay shifts it along the timeline.
        float childStart = start + tween->delay;
        tween->delay = 0.0f;
        items.push_back(Item{tween, childStart});
        // An endless child counts as a single loop, since its full length would leave the timeline
        // without an end.
        float end = childStart + (tween->loops < 0 ? tween->LoopDuration() : tween->Duration(true));
        duration = std::max(duration, end);
        lastStart = start;
    }

    Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween)
    {
        Adopt(tween, duration);
        return *this;
    }

    Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween)
    {
        Adopt(tween, lastStart);
        return *this;
    }

    Sequence& Sequence::Insert(float at, const std::shared_ptr<Tween>& tween)
    {
        // Insert leaves lastStart alone, so a following Join still lines up with the last appended
        // tween.
        float keep = lastStart;
        Adopt(tween, std::max(0.0f, at));
        lastStart = keep;
        return *this;
    }

    Sequence& Sequence::AppendInterval(float seconds)
    {
        duration += std::max(0.0f, seconds);
        return *this;
    }

    Sequence& Sequence::PrependInterval(float seconds)
    {
        seconds = std::max(0.0f, seconds);
        for (auto& item : items)
            item.Start += seconds;
        for (auto& cue : cues)
            cue.At += seconds;
        duration += seconds;
        return *this;
    }

    Sequence& Sequence::AppendCallback(Callback callback)
    {
        // Placed at the current end; tweens appended later start at that same time.
        cues.push_back(Cue{std::move(callback), duration});
        return *this;
    }

    Sequence& Sequence::InsertCallback(float at, Callback callback)
    {
        cues.push_back(Cue{std::move(callback), std::max(0.0f, at)});
        duration = std::max(duration, at);
        return *this;
    }

    void Sequence::Render(float loopTime, float previousLoopTime)
    {
        bool forward = loopTime >= previousLoopTime;
        for (auto& item : items)
        {
            Tween& child = *item.Child;
            if (child.killed && !child.completed)
                continue;  // killed from outside, or its target died
            if (child.TargetDied())
            {
                child.killed = true;
                continue;
            }
            // A child starting at 2 and lasting 1 gets local 3 at time 5, clamped to 1, its end.
            // Once begun, a negative local is clamped to 0, which rewinds it.
            float local = loopTime - item.Start;
            float childTotal = child.loops < 0 ? child.LoopDuration() : child.Duration(true);
            // Children not reached yet keep their state, except when playing backwards through them.
            if (local < 0.0f && !child.begun)
                continue;
            local = std::clamp(local, 0.0f, childTotal);
            child.Seek(local);
        }
        for (auto& cue : cues)
        {
            // Fires for times after the previous one up to and including the current: going from
            // 1.0 to 1.5 fires a cue at 1.5 but not one at 1.0. A cue at 0 needs its own test, and
            // playing backwards fires none.
            bool passed =
                forward ? (cue.At > previousLoopTime || (previousLoopTime == 0.0f && cue.At == 0.0f)) && cue.At <= loopTime : false;
            if (passed && cue.Action)
                cue.Action();
        }
    }
}
