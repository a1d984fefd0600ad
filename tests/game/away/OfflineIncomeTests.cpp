#include "game/away/AwayRecord.h"
#include "game/away/AwaySettings.h"
#include "game/away/IncomeMeter.h"
#include "game/away/OfflineIncome.h"
#include "game/away/WelcomeBackUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>

namespace
{
    constexpr int64_t Minute = 60;
    constexpr int64_t Hour = 3600;
}

TEST(OfflineIncomeTest, RateTimesCountedMinutesTimesShareRoundedDown)
{
    AwaySettings settings;  // 2 h cap, 2 min minimum, half the rate
    struct Case
    {
        const char* what;
        double rate;
        int64_t away;
        int coins;
    };
    const Case cases[] = {
        {"one hour", 100.0, Hour, 3000},
        {"rounded down", 10.01, Hour, 300},  // 300.3
        {"an odd rate", 7.0, 5 * Minute, 17},
        {"just under the minimum", 100.0, 2 * Minute - 1, 0},
        {"exactly the minimum", 100.0, 2 * Minute, 100},
        {"ten hours give the cap", 100.0, 10 * Hour, 6000},
        {"thirty years give the cap", 100.0, 30LL * 366 * 24 * Hour, 6000},
        {"the largest absence", 100.0, std::numeric_limits<int64_t>::max(), 6000},
        {"no rate", 0.0, Hour, 0},
        {"a rate past any coin count", 1e300, Hour, OfflineIncome::MaxCoins},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), Hour, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineIncome::Coins(c.rate, c.away, settings), c.coins) << c.what;

    settings.share = 1.0f;
    settings.capMinutes = 30.0f;
    EXPECT_EQ(OfflineIncome::Coins(10.0, Hour, settings), 300) << "the cap and share come from the settings";
}

TEST(OfflineIncomeTest, NoTimeAwayWithoutAStoredTimeOrWhenTheClockWentBack)
{
    EXPECT_EQ(OfflineIncome::AwaySeconds(1000, 400), 600);
    EXPECT_EQ(OfflineIncome::AwaySeconds(1000, 1000), 0);
    EXPECT_FALSE(OfflineIncome::AwaySeconds(1000, 1001).has_value()) << "the clock went back";
    EXPECT_FALSE(OfflineIncome::AwaySeconds(1000, std::nullopt).has_value()) << "never stored";
}

TEST(OfflineIncomeTest, CreditingStopsAtTheCoinCountsLimit)
{
    EXPECT_EQ(OfflineIncome::AddClamped(100, 3000), 3100);
    EXPECT_EQ(OfflineIncome::AddClamped(std::numeric_limits<int>::max() - 5, OfflineIncome::MaxCoins), std::numeric_limits<int>::max());
}

// The record is written by hand into a kept string; its numbers must read as nlohmann writes them.
TEST(AwayRecordTest, WritesNumbersAsTheJsonLibraryDoes)
{
    struct Case
    {
        std::optional<int64_t> lastSeen;
        double rate;
        double measured;
    };
    const Case cases[] = {
        {std::nullopt, 0.0, 0.0},
        {4'000'000'000, 358.1983857412179, 566.1667055822909},
        {1, -0.0, 1e20},
        {std::numeric_limits<int64_t>::max(), 1e-7, 123.5},
        {7, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()},
    };
    std::string kept(300, '#');
    for (const Case& c : cases)
    {
        AwayRecord record;
        record.LastSeen = c.lastSeen;
        record.CoinsPerMinute = c.rate;
        record.MeasuredSeconds = c.measured;
        record.PendingCoins = -12;
        record.PendingSeconds = std::numeric_limits<int64_t>::min();
        nlohmann::ordered_json expected = nlohmann::ordered_json::object();
        if (c.lastSeen)
            expected["LastSeen"] = *c.lastSeen;
        expected["CoinsPerMinute"] = c.rate;
        expected["MeasuredSeconds"] = c.measured;
        expected["PendingCoins"] = record.PendingCoins;
        expected["PendingSeconds"] = record.PendingSeconds;
        record.WriteJson(kept);
        EXPECT_EQ(kept, expected.dump()) << c.rate << " " << c.measured;
        EXPECT_EQ(record.ToJson(), kept);
    }
}

TEST(AwayRecordTest, ReadsBackWhatItWrote)
{
    AwayRecord record;
    record.LastSeen = 4'000'000'000;  // past 2038: more than 32 bits
    record.CoinsPerMinute = 123.5;
    record.MeasuredSeconds = 540.0;
    record.PendingCoins = 3000;
    record.PendingSeconds = 3600;
    std::string warnings;
    AwayRecord read = AwayRecord::FromJson(record.ToJson(), warnings);
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(read.LastSeen, record.LastSeen);
    EXPECT_DOUBLE_EQ(read.CoinsPerMinute, 123.5);
    EXPECT_DOUBLE_EQ(read.MeasuredSeconds, 540.0);
    EXPECT_EQ(read.PendingCoins, 3000);
    EXPECT_EQ(read.PendingSeconds, 3600);
}

TEST(AwayRecordTest, ABadValueIsNamedAndLeftOutWithoutCostingTheRest)
{
    struct Case
    {
        const char* text;
        const char* named;  // in the warnings
        bool lastSeen;      // still read
        int pendingCoins;
    };
    const Case cases[] = {
        {R"({"LastSeen":"yesterday","CoinsPerMinute":50,"PendingCoins":70})", "LastSeen", false, 70},
        {R"({"LastSeen":-5,"PendingCoins":70})", "LastSeen", false, 70},
        {R"({"LastSeen":1.5e30,"PendingCoins":70})", "LastSeen", false, 70},
        {R"({"LastSeen":1800000000,"PendingCoins":1e20})", "PendingCoins", true, 0},
        {R"({"LastSeen":1800000000,"PendingCoins":-3})", "PendingCoins", true, 0},
        {R"({"LastSeen":1800000000,"CoinsPerMinute":"lots","PendingCoins":70})", "CoinsPerMinute", true, 70},
        {R"({"LastSeen":1800000000,"PendingSeconds":"an hour","PendingCoins":70})", "PendingSeconds", true, 70},
        {"not json at all", "not a JSON object", false, 0},
        {"[1,2,3]", "not a JSON object", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string warnings;
        AwayRecord read = AwayRecord::FromJson(c.text, warnings);
        EXPECT_NE(warnings.find(c.named), std::string::npos) << warnings;
        EXPECT_EQ(read.LastSeen.has_value(), c.lastSeen);
        EXPECT_EQ(read.PendingCoins, c.pendingCoins);
    }
}

TEST(IncomeMeterTest, MeasuresOnlyPlayWithAWorkerOverTheRecentWindow)
{
    IncomeMeter meter;
    meter.Configure(3, 60.0);

    meter.Tick(120.0, false);
    EXPECT_EQ(meter.MeasuredSeconds(), 0.0) << "play without a worker is not measured";

    meter.AddCoins(90.0);
    meter.Tick(30.0, true);
    EXPECT_EQ(meter.CoinsPerMinute(), 0.0) << "half a minute is too short a measure";
    meter.Tick(30.0, true);
    EXPECT_DOUBLE_EQ(meter.CoinsPerMinute(), 90.0);

    meter.AddCoins(30.0);
    meter.Tick(60.0, true);
    EXPECT_DOUBLE_EQ(meter.CoinsPerMinute(), 60.0);

    // One quiet minute pushes the busy first one out of the three-minute window (two whole
    // minutes and the one being played).
    meter.Tick(60.0, true);
    EXPECT_DOUBLE_EQ(meter.MeasuredSeconds(), 120.0);
    EXPECT_DOUBLE_EQ(meter.CoinsPerMinute(), 15.0);
    meter.Tick(120.0, true);
    EXPECT_EQ(meter.CoinsPerMinute(), 0.0);
}

TEST(IncomeMeterTest, AnEarlierMeasureCarriesOnUntilNewPlayReplacesIt)
{
    IncomeMeter meter;
    meter.Configure(10, 60.0);
    meter.Seed(100.0, 600.0);
    EXPECT_DOUBLE_EQ(meter.MeasuredSeconds(), 540.0) << "the current minute is left for new play";
    EXPECT_DOUBLE_EQ(meter.CoinsPerMinute(), 100.0);

    meter.Tick(600.0, true);  // ten quiet minutes
    EXPECT_EQ(meter.CoinsPerMinute(), 0.0);

    meter.Seed(std::numeric_limits<double>::infinity(), 600.0);
    EXPECT_EQ(meter.MeasuredSeconds(), 0.0) << "a broken measure is dropped";
}

TEST(WelcomeBackTextTest, TheTimeAwayReadsAsAPlayerWouldSayIt)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, "离开了 1分钟"},
        {125, "离开了 2分钟"},
        {Hour, "离开了 1小时"},
        {Hour + 20 * Minute + 59, "离开了 1小时 20分钟"},
        {26 * Hour, "离开了 1天 2小时"},
        {48 * Hour + 30 * Minute, "离开了 2天"},
        {std::numeric_limits<int64_t>::max(), "离开了 999天"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(WelcomeBackUI::AwayText(seconds), text) << seconds;
}
