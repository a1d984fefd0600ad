#pragma once

#include <string>
#include <string_view>

namespace Veltrix
{
    // Writes large numbers with a one-letter magnitude suffix: 1 500 000 with "0.0" is "1.5M".
    // Numbers below 1 000 use smallNumberFormat without suffix. Formats are .NET-style numeric
    // formats in the invariant en-US culture (see NumericFormat).
    class LargeNumbersFormater
    {
    public:
        static std::string FormatNumber(double number, std::string_view smallNumberFormat, std::string_view largeNumberFormat);
        // The suffix of a magnitude index (0 below 1 000, 1 for thousands ...); '\0' past the table.
        static char Suffix(int index);
    };
}
