#pragma once

#include <memory>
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

    // Designer curve: cubic Hermite segments between keyframes, clamped outside the keys. Copies
    // share one list of keys, which is never changed once shared, so handing a curve to every tween
    // costs no memory.
    class AnimationCurve
    {
    public:
        AnimationCurve() = default;
        explicit AnimationCurve(std::vector<Keyframe> keys);

        static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
        static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
        static AnimationCurve Constant(float timeStart, float timeEnd, float value);

        float Evaluate(float time) const;
        const std::vector<Keyframe>& Keys() const { return keys != nullptr ? *keys : NoKeys(); }
        void AddKey(Keyframe key);
        bool Empty() const { return keys == nullptr || keys->empty(); }

    private:
        static const std::vector<Keyframe>& NoKeys();

        std::shared_ptr<const std::vector<Keyframe>> keys;
    };
}
