#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace Engine
{
    AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes)
    {
        std::stable_sort(keyframes.begin(), keyframes.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
        keys = std::make_shared<const std::vector<Keyframe>>(std::move(keyframes));
    }

    const std::vector<Keyframe>& AnimationCurve::NoKeys()
    {
        static const std::vector<Keyframe> none;
        return none;
    }

    AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        // Equal times would divide by zero in the slope, so the curve becomes one key holding
        // valueStart.
        if (timeStart == timeEnd)
            return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
        float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
        return AnimationCurve({Keyframe{timeStart, valueStart, tangent, tangent}, Keyframe{timeEnd, valueEnd, tangent, tangent}});
    }

    AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}, Keyframe{timeEnd, valueEnd, 0, 0}});
    }

    AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
    {
        return AnimationCurve({Keyframe{timeStart, value, 0, 0}, Keyframe{timeEnd, value, 0, 0}});
    }

    void AnimationCurve::AddKey(Keyframe key)
    {
        // Other copies may share the keys: the new list is this curve's own.
        std::vector<Keyframe> changed = Keys();
        auto at = std::upper_bound(changed.begin(), changed.end(), key.Time, [](float t, const Keyframe& k) { return t < k.Time; });
        changed.insert(at, key);
        keys = std::make_shared<const std::vector<Keyframe>>(std::move(changed));
    }

    float AnimationCurve::Evaluate(float time) const
    {
        const std::vector<Keyframe>& points = Keys();
        if (points.empty())
            return 0.0f;
        if (time <= points.front().Time)
            return points.front().Value;
        if (time >= points.back().Time)
            return points.back().Value;
        auto next = std::upper_bound(points.begin(), points.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
        const Keyframe& b = *next;
        const Keyframe& a = *(next - 1);
        float span = b.Time - a.Time;
        if (span <= 0.0f)
            return b.Value;
        float t = (time - a.Time) / span;
        float t2 = t * t;
        float t3 = t2 * t;
        float h00 = 2 * t3 - 3 * t2 + 1;
        float h10 = t3 - 2 * t2 + t;
        float h01 = -2 * t3 + 3 * t2;
        float h11 = t3 - t2;
        return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
    }
}
