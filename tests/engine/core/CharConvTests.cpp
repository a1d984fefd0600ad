#include "engine/core/CharConv.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

// The browser build's libc++ lacks floating-point to_chars, so there the shortest text is found by
// search: it must give what std::to_chars gives on the desktop, digit for digit.
TEST(CharConv, SearchGivesTheSameShortestTextAsToChars)
{
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.5,
                            0.1,
                            0.3,
                            1.0 / 3.0,
                            2.0 / 3.0,
                            100.0,
                            1e5,
                            123456.0,
                            1234567.0,
                            1e15,
                            1e16,
                            1e21,
                            123456789012345680.0,
                            0.001,
                            0.0001,
                            1e-7,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            9007199254740993.0,
                            0.1 + 0.2,
                            12.75,
                            -987654.321};
    for (double value : cases)
    {
        char expected[64];
        char searched[64];
        auto e = std::to_chars(expected, expected + sizeof expected, value);
        auto s = Engine::ShortestCharsBySearch(searched, searched + sizeof searched, value);
        ASSERT_EQ(s.ec, std::errc());
        EXPECT_EQ(std::string(searched, s.ptr), std::string(expected, e.ptr)) << value;
    }
}

TEST(CharConv, SearchReportsATooSmallBuffer)
{
    char tiny[3];
    auto result = Engine::ShortestCharsBySearch(tiny, tiny + sizeof tiny, 1234.5);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}
