#pragma once

#include <string>
#include <string_view>

namespace Veltrix
{
    // Writes a number the way the invariant en-US culture does, with a .NET-style numeric format:
    // standard "F2", "N0", "G" (or empty), or a custom pattern of '0' and '#' placeholders with an
    // optional '.', ',' grouping and literal text around them ("0.0", "#,##0", "0.## pts").
    // Rounds half away from zero on the number's exact value.
    class NumericFormat
    {
    public:
        static std::string Format(double number, std::string_view format);
    };
}
