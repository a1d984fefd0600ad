#include "engine/core/Log.h"
#include "game/motion/Extensions.h"
#include "game/motion/LargeNumbersFormater.h"
#include "game/motion/NumericFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Veltrix::LargeNumbersFormater;
using Veltrix::NumericFormat;

namespace
{
    class FormatterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The log is shared between tests, so old entries are dropped to let the warning
            // counts start from zero.
            Engine::Log::SetEcho(false);
            Engine::Log::ClearEntries();
        }
        int Warnings() const { return Engine::Log::CountContaining("Out of suffixes, add more!"); }
    };
}

TEST_F(FormatterTest, LargeNumbersGetTheirSuffix)
{
    struct Case
    {
        double Number;
        const char* Text;
    };
    const Case cases[] = {
        {0, "0"},
        {950, "950"},
        {999, "999"},
        {1000, "1.0K"},
        {1234, "1.2K"},
        {1250, "1.3K"},       // half away from zero
        {999999, "1000.0K"},  // the magnitude is taken before rounding
        {1500000, "1.5M"},
        {2147483647, "2.1B"},  // the most coins a save can hold
        {3.2e12, "3.2T"},
        {4e15, "4.0Q"},
        {5e18, "5.0S"},
        {6e21, "6.0O"},
        {7.3e24, "7.3N"},
        {0.5, "1"},              // below 1: index 0, small format
        {-1500000, "-1500000"},  // no logarithm: small format, no suffix
    };
    // The first format serves unscaled values and the second the scaled ones: 950 uses "0", while
    // 1234 becomes 1.234 and prints through "0.0" as 1.2K.
    for (const Case& c : cases)
        EXPECT_EQ(LargeNumbersFormater::FormatNumber(c.Number, "0", "0.0"), c.Text) << c.Number;
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(FormatterTest, PastTheTableTheSuffixIsAQuestionMarkAndAWarning)
{
    // The table ends at N for 1e24. The value is still scaled by its index, so 1e27 prints as 1.0,
    // and 0.005 with index -1 is multiplied by 1000 to 5.0.
    EXPECT_EQ(LargeNumbersFormater::FormatNumber(1e27, "0", "0.0"), "1.0?");
    EXPECT_EQ(Warnings(), 1);
    // Below 0.01 the index is negative, also off the table.
    EXPECT_EQ(LargeNumbersFormater::FormatNumber(0.005, "0", "0.0"), "5.0?");
    EXPECT_EQ(Warnings(), 2);
}

TEST_F(FormatterTest, FormatsFollowTheInvariantCulture)
{
    struct Case
    {
        double Number;
        const char* Format;
        const char* Text;
    };
    const Case cases[] = {
        {1234567.891, "#,##0", "1,234,568"},
        {1234567.891, "N2", "1,234,567.89"},
        {1234.5, "N0", "1,235"},
        {3.14159, "F2", "3.14"},
        {3.0, "F", "3.00"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.04, "0.0", "0.0"},
        {-0.04, "0.0", "0.0"},  // no minus on a value that rounds to zero
        {1.5, "0.##", "1.5"},
        {1.0, "0.##", "1"},
        {7, "000", "007"},
        {42, "0 pts", "42 pts"},
        {42, "x'#'0", "x#42"},
        {0.25, "", "0.25"},
    };
    // Halves round away from zero on both sides, F without a digit count means two decimals, #
    // drops trailing zeros, and a quoted # is copied as text.
    for (const Case& c : cases)
        EXPECT_EQ(NumericFormat::Format(c.Number, c.Format), c.Text) << c.Number << " as \"" << c.Format << "\"";
}

TEST(VeltrixExtensionsTest, ClampIsComponentWise)
{
    using Veltrix::Extensions;
    glm::vec3 lower(0.0f, 0.0f, 0.0f), upper(10.0f, 5.0f, 1.0f);
    EXPECT_EQ(Extensions::Clamp(glm::vec3(3.0f, 4.0f, 0.5f), lower, upper), glm::vec3(3.0f, 4.0f, 0.5f));
    EXPECT_EQ(Extensions::Clamp(glm::vec3(-1.0f, 9.0f, 0.5f), lower, upper), glm::vec3(0.0f, 5.0f, 0.5f));
    EXPECT_EQ(Extensions::Clamp(glm::vec2(-1.0f, 9.0f), glm::vec2(0.0f), glm::vec2(5.0f)), glm::vec2(0.0f, 5.0f));
    // With min above max: below min gives min, everything else max.
    glm::vec2 min(5.0f), max(1.0f);
    EXPECT_EQ(Extensions::Clamp(glm::vec2(0.0f, 3.0f), min, max), glm::vec2(5.0f, 5.0f));
    // The minimum is tested first and strictly: 5 is not below 5, so it falls through to the
    // maximum of 1.
    EXPECT_EQ(Extensions::Clamp(glm::vec2(9.0f, 5.0f), min, max), glm::vec2(1.0f, 1.0f));
}

TEST(VeltrixExtensionsTest, RemapAndLayerMasks)
{
    using Veltrix::Extensions;
    EXPECT_FLOAT_EQ(Extensions::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_FLOAT_EQ(Extensions::Remap(50.0f, 0.0f, 10.0f, 100.0f, 200.0f), 200.0f) << "clamped";
    EXPECT_FLOAT_EQ(Extensions::Remap(5.0f, 3.0f, 3.0f, 100.0f, 200.0f), 100.0f) << "an empty range maps to the start";
    // Each component uses its own range: 0.5 of 0..1 and 2 of 0..4 are both halfway, so both map
    // to 5.
    EXPECT_EQ(Extensions::Remap(glm::vec2(0.5f, 2.0f), glm::vec2(0.0f), glm::vec2(1.0f, 4.0f), glm::vec2(0.0f), glm::vec2(10.0f)),
              glm::vec2(5.0f, 5.0f));
    EXPECT_TRUE(Extensions::Includes(1 << 6, 6));
    EXPECT_FALSE(Extensions::Includes(1 << 6, 7));
    // -1 has every bit set, bit 31 included, yet layer 31 is still reported as absent.
    EXPECT_FALSE(Extensions::Includes(-1, 31)) << "the sign bit never counts";
}
