#pragma once

namespace Engine
{
    // Linear RGBA colour, components 0..1.
    struct Color
    {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;

        constexpr Color() = default;
        constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

        static Color Lerp(const Color& from, const Color& to, float t)
        {
            return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
        }
        bool operator==(const Color&) const = default;
    };
}
