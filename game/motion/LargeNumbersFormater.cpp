#include "game/motion/LargeNumbersFormater.h"

#include "engine/core/Log.h"
#include "game/motion/NumericFormat.h"

#include <cmath>
#include <limits>

namespace Veltrix
{
    namespace
    {
        constexpr char suffixes[] = {' ', 'K', 'M', 'B', 'T', 'Q', 'S', 'O', 'N'};
        constexpr int suffixCount = static_cast<int>(sizeof suffixes);

        int MagnitudeIndex(double number)
        {
            double third = std::floor(std::log10(number)) / 3.0;
            if (std::isnan(third))
                return 0;  // negative numbers have no logarithm
            if (third >= static_cast<double>(std::numeric_limits<int>::max()) ||
                third <= static_cast<double>(std::numeric_limits<int>::min()))
                return std::numeric_limits<int>::min();  // off the table either way
            return static_cast<int>(third);              // truncated toward zero
        }
    }

    char LargeNumbersFormater::Suffix(int index) { return index >= 0 && index < suffixCount ? suffixes[index] : '\0'; }

    std::string LargeNumbersFormater::FormatNumber(double number, std::string_view smallNumberFormat, std::string_view largeNumberFormat)
    {
        if (number == 0.0)
            return NumericFormat::Format(0.0, smallNumberFormat);
        int index = MagnitudeIndex(number);
        double scaled = number / std::pow(10.0, 3.0 * static_cast<double>(index));
        char suffix = Suffix(index);
        if (suffix == '\0')
        {
            Engine::Log::Warning("Out of suffixes, add more!");
            suffix = '?';
        }
        if (index == 0)
            return NumericFormat::Format(scaled, smallNumberFormat);
        return NumericFormat::Format(scaled, largeNumberFormat) + suffix;
    }
}
