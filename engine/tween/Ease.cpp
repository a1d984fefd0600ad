/*
 * Turns a time fraction into eased progress and converts eases to and from their names. Evaluate
 * pins both ends and then picks one formula per ease; the three bounce eases share OutBounce, and
 * only the Back eases use s. FromName and Name search the same table, so a name from one leads
 * back to the same ease through the other.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine
{
    namespace
    {
        constexpr float pi = std::numbers::pi_v<float>;

        // Four parabolas of equal steepness joined where they reach 1, at t of about 0.364, 0.727
        // and 0.909. The later arcs dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second
        // applies: t becomes about -0.0455 and the result is 0.765625.
        float OutBounce(float t)
        {
            const float n = 7.5625f;
            const float d = 2.75f;
            if (t < 1.0f / d)
                return n * t * t;
            if (t < 2.0f / d)
            {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d)
            {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }

        struct Named
        {
            Ease Value;
            const char* Name;
        };
        // Searched by value or name, so the order is free. An ease without an entry here could not
        // be found by FromName, and Name would call it "Linear". Scene files store these strings,
        // so renaming one breaks files that use it.
        constexpr Named names[] = {
            {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
            {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
            {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
            {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
            {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
            {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
            {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
            {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
            {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
            {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
            {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
            {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
            {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
            {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
            {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
            {Ease::InOutBounce, "InOutBounce"},
        };
    }

    float Easing::Evaluate(Ease ease, float t, float s)
    {
        // Pins the ends exactly, which some formulas miss: InExpo would give 2^-10, about 0.001,
        // at 0. It also keeps the square roots below from getting a negative argument.
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        switch (ease)
        {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The InOut pattern: the In curve at half size up to 0.5, then its mirror image. t =
            // 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // Dips below 0 before rising: with s = 1.70158, t = 0.5 gives about -0.088. With s = 0
            // it is plain t cubed.
            return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack:
            return 1.0f + (s + 1.0f) * std::pow(t - 1.0f, 3.0f) + s * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
        {
            // Raises the overshoot, as each half is drawn at half height; with the default s, c is
            // about 2.59.
            float c = s * 1.525f;
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            // A sine with a period of 0.3 in t under a growing power of two. The 10.75 shift makes
            // the sine -1 at t = 1, so the curve ends on 1.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * pi / 3.0f));
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * pi / 3.0f)) + 1.0f;
        case Ease::InOutElastic:
        {
            // At t = 0.5 the sine argument is -1.125 * c, or -pi/2, so both halves give 0.5 and
            // join without a jump.
            float c = 2.0f * pi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
        }
        case Ease::InBounce:
            // OutBounce run backwards and flipped: t = 0.5 gives 1 - 0.765625 = 0.234375.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        }
        // Reached only by a value outside the enum, such as a cast integer, which then acts as
        // Linear.
        return t;
    }

    std::optional<Ease> Easing::FromName(const std::string& name)
    {
        // The match is exact and case-sensitive: "outcubic" finds nothing.
        for (const auto& entry : names)
            if (name == entry.Name)
                return entry.Value;
        return std::nullopt;
    }

    const char* Easing::Name(Ease ease)
    {
        for (const auto& entry : names)
            if (entry.Value == ease)
                return entry.Name;
        return "Linear";
    }
}
