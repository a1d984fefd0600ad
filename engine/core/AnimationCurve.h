/*
 * Keyframes and the curve that interpolates them; the keys stay sorted by time through
 * construction and AddKey, and Keys gives read-only access so callers cannot break that order.
 */
#pragma once

#include <vector>

namespace Engine
{
    struct Keyframe
    {
        float Time = 0.0f;
        float Value = 0.0f;
        // Slope used by the segment that ends at this key; OutTangent serves the one that starts
        // here.
        float InTangent = 0.0f;
        float OutTangent = 0.0f;
    };

    // Designer curve: cubic Hermite segments between keyframes, clamped outside the keys.
    class AnimationCurve
    {
    public:
        AnimationCurve() = default;
        explicit AnimationCurve(std::vector<Keyframe> keys);

        static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
        static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
        static AnimationCurve Constant(float timeStart, float timeEnd, float value);

        // An empty curve gives 0.
        float Evaluate(float time) const;
        const std::vector<Keyframe>& Keys() const { return keys; }
        void AddKey(Keyframe key);
        bool Empty() const { return keys.empty(); }

    private:
        std::vector<Keyframe> keys;
    };
}
