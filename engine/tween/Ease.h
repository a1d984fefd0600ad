/*
 * Declares the set of eases and the stateless functions that evaluate them and translate their
 * names.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine
{
    enum class Ease : int32_t
    {
        Linear,
        InSine,
        OutSine,
        InOutSine,
        InQuad,
        OutQuad,
        InOutQuad,
        InCubic,
        OutCubic,
        InOutCubic,
        InQuart,
        OutQuart,
        InOutQuart,
        InQuint,
        OutQuint,
        InOutQuint,
        InExpo,
        OutExpo,
        InOutExpo,
        InCirc,
        OutCirc,
        InOutCirc,
        InBack,
        OutBack,
        InOutBack,
        InElastic,
        OutElastic,
        InOutElastic,
        InBounce,
        OutBounce,
        InOutBounce,
    };

    // The standard named easing functions: t in 0..1 maps to progress (0 at 0, 1 at 1).
    class Easing
    {
    public:
        // Makes InBack dip to about -0.1 at its lowest point, near t = 0.42.
        static constexpr float DefaultOvershoot = 1.70158f;
        // Results may leave 0..1 for the Back and Elastic eases. t outside 0..1 returns 0 or 1.
        static float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);
        static std::optional<Ease> FromName(const std::string& name);
        static const char* Name(Ease ease);
    };
}
