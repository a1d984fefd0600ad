#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine
{
    // std::to_chars(first, last, double): the shortest text that reads back as the same number,
    // fixed or scientific, whichever is shorter. The browser build's libc++ has no floating-point
    // to_chars yet, so there it is found by trying precisions with snprintf.
    inline std::to_chars_result ShortestCharsBySearch(char* first, char* last, double value)
    {
        char scientific[40];
        int digits = 1;
        for (; digits < 17; ++digits)
        {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
            if (std::strtod(scientific, nullptr) == value)
                break;
        }
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        const char* e = std::strchr(scientific, 'e');
        int exponent = e != nullptr ? std::atoi(e + 1) : 0;
        char fixed[400];
        int decimals = digits - 1 - exponent;
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0, value);
        const char* text = std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
        size_t length = std::strlen(text);
        if (static_cast<size_t>(last - first) < length)
            return {last, std::errc::value_too_large};
        std::memcpy(first, text, length);
        return {first + length, std::errc()};
    }

    inline std::to_chars_result ShortestChars(char* first, char* last, double value)
    {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
        return ShortestCharsBySearch(first, last, value);
#else
        return std::to_chars(first, last, value);
#endif
    }
}
