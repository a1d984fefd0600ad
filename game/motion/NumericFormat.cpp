#include "game/motion/NumericFormat.h"

#include "engine/core/CharConv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace Veltrix
{
    namespace
    {
        // The exact digits of |number| rounded half away from zero to `decimals` places, as the
        // integer part and the fraction part (exactly `decimals` digits).
        void Digits(double number, int decimals, std::string& integer, std::string& fraction)
        {
            // glibc prints a double's exact binary value; 60 places cover every value worth printing.
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%.60f", std::fabs(number));
            std::string text = buffer;
            size_t point = text.find('.');
            integer = text.substr(0, point);
            std::string rest = point == std::string::npos ? std::string() : text.substr(point + 1);
            rest.resize(static_cast<size_t>(decimals) + 1, '0');
            bool roundUp = rest[static_cast<size_t>(decimals)] >= '5';
            fraction = rest.substr(0, static_cast<size_t>(decimals));
            if (roundUp)
            {
                std::string all = integer + fraction;
                int i = static_cast<int>(all.size()) - 1;
                for (; i >= 0; --i)
                {
                    if (all[static_cast<size_t>(i)] == '9')
                        all[static_cast<size_t>(i)] = '0';
                    else
                    {
                        ++all[static_cast<size_t>(i)];
                        break;
                    }
                }
                if (i < 0)
                    all.insert(all.begin(), '1');
                integer = all.substr(0, all.size() - static_cast<size_t>(decimals));
                fraction = all.substr(all.size() - static_cast<size_t>(decimals));
            }
            size_t firstDigit = integer.find_first_not_of('0');
            integer = firstDigit == std::string::npos ? std::string() : integer.substr(firstDigit);
        }

        std::string Group(const std::string& digits)
        {
            std::string out;
            int count = 0;
            for (auto it = digits.rbegin(); it != digits.rend(); ++it)
            {
                if (count > 0 && count % 3 == 0)
                    out.insert(out.begin(), ',');
                out.insert(out.begin(), *it);
                ++count;
            }
            return out;
        }

        bool AllZero(const std::string& integer, const std::string& fraction)
        {
            return integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
        }

        std::string Standard(double number, char kind, int precision)
        {
            bool grouped = kind == 'N' || kind == 'n';
            int decimals = precision < 0 ? 2 : precision;
            std::string integer, fraction;
            Digits(number, decimals, integer, fraction);
            if (integer.empty())
                integer.push_back('0');
            std::string out = grouped ? Group(integer) : integer;
            if (decimals > 0)
                out += "." + fraction;
            if (std::signbit(number) && !AllZero(integer, fraction))
                out.insert(out.begin(), '-');
            return out;
        }

        std::string Custom(double number, std::string_view format)
        {
            // Literal text before and after the placeholders; quotes and backslashes escape.
            std::string prefix, suffix, pattern;
            bool inPattern = false, afterPattern = false;
            for (size_t i = 0; i < format.size(); ++i)
            {
                char c = format[i];
                bool placeholder = c == '0' || c == '#' || ((c == '.' || c == ',') && inPattern && !afterPattern);
                if (placeholder && !afterPattern)
                {
                    inPattern = true;
                    pattern += c;
                    continue;
                }
                if (inPattern)
                    afterPattern = true;
                std::string& literal = inPattern ? suffix : prefix;
                if (c == '\\' && i + 1 < format.size())
                    literal += format[++i];
                else if (c == '\'' || c == '"')
                {
                    size_t end = format.find(c, i + 1);
                    if (end == std::string_view::npos)
                        end = format.size();
                    literal += std::string(format.substr(i + 1, end - i - 1));
                    i = end;
                }
                else
                    literal += c;
            }
            size_t point = pattern.find('.');
            std::string integerPattern = pattern.substr(0, point);
            std::string fractionPattern = point == std::string::npos ? std::string() : pattern.substr(point + 1);
            std::erase(fractionPattern, ',');
            // Grouping needs a comma between digit placeholders of the integer part.
            size_t lastPlaceholder = integerPattern.find_last_of("0#");
            bool grouped = integerPattern.find(',') != std::string::npos && lastPlaceholder != std::string::npos &&
                           integerPattern.find(',') < lastPlaceholder;
            std::erase(integerPattern, ',');
            int minInteger = 0;
            if (size_t firstZero = integerPattern.find('0'); firstZero != std::string::npos)
                minInteger = static_cast<int>(integerPattern.size() - firstZero);
            int maxDecimals = static_cast<int>(fractionPattern.size());
            int minDecimals = 0;
            if (size_t lastZero = fractionPattern.find_last_of('0'); lastZero != std::string::npos)
                minDecimals = static_cast<int>(lastZero) + 1;

            std::string integer, fraction;
            Digits(number, maxDecimals, integer, fraction);
            while (static_cast<int>(fraction.size()) > minDecimals && !fraction.empty() && fraction.back() == '0')
                fraction.pop_back();
            bool zero = AllZero(integer, fraction);
            if (static_cast<int>(integer.size()) < minInteger)
                integer.insert(integer.begin(), static_cast<size_t>(minInteger) - integer.size(), '0');
            std::string out = grouped ? Group(integer) : integer;
            if (!fraction.empty())
                out += "." + fraction;
            if (std::signbit(number) && !zero)
                out.insert(out.begin(), '-');
            return prefix + out + suffix;
        }
    }

    std::string NumericFormat::Format(double number, std::string_view format)
    {
        if (std::isnan(number))
            return "NaN";
        if (std::isinf(number))
            return number > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
        if (format.empty() || format == "G" || format == "g" || format == "R" || format == "r")
        {
            char buffer[64];
            auto result = Engine::ShortestChars(buffer, buffer + sizeof buffer, number);
            std::string text(buffer, result.ptr);
            return text == "-0" ? "-0" : text;
        }
        char kind = format[0];
        if ((kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') && format.size() <= 3)
        {
            int precision = -1;
            bool digits = true;
            for (char c : format.substr(1))
                digits = digits && c >= '0' && c <= '9';
            if (digits)
            {
                if (format.size() > 1)
                    std::from_chars(format.data() + 1, format.data() + format.size(), precision);
                return Standard(number, kind, precision);
            }
        }
        return Custom(number, format);
    }
}
