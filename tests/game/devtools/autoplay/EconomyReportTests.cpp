#include "game/devtools/autoplay/EconomyChart.h"
#include "game/devtools/autoplay/EconomyReport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace
{
    EconomyEvent Purchase(int index, double time, int64_t earned, int coins = 0)
    {
        EconomyEvent event;
        event.Kind = "purchase";
        event.What = "extractor";
        event.Index = index;
        event.Level = index + 1;
        event.Time = time;
        event.CoinsEarned = earned;
        event.Coins = coins;
        return event;
    }
}

// Stages run between extractor purchases; their rate is what was earned inside them.
TEST(EconomyReport, StagesSplitAtExtractorPurchasesWithTheirOwnCoinRates)
{
    struct Case
    {
        const char* name;
        int startExtractors;
        std::vector<EconomyEvent> events;
        double end;
        int64_t earned;
        std::vector<EconomyReport::Stage> stages;
    };
    EconomyEvent upgrade;
    upgrade.Kind = "upgrade";
    upgrade.What = "PlayerSpeed";
    upgrade.Time = 30.0;
    upgrade.CoinsEarned = 999;  // not a stage boundary
    const std::vector<Case> cases = {
        {"no purchase", 0, {}, 120.0, 300, {{0, 0.0, 120.0, 150.0}}},
        {"two purchases",
         0,
         {Purchase(0, 30.0, 0), upgrade, Purchase(1, 150.0, 600)},
         270.0,
         1200,
         {{0, 0.0, 30.0, 0.0}, {1, 30.0, 150.0, 300.0}, {2, 150.0, 270.0, 300.0}}},
        {"continued save", 2, {Purchase(2, 60.0, 100)}, 60.0, 100, {{2, 0.0, 60.0, 100.0}, {3, 60.0, 60.0, 0.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EconomyReport report;
        report.Begin(100, c.startExtractors, 0);
        for (const EconomyEvent& event : c.events)
            report.Add(event);
        EconomyReport::Summary summary = report.Summarize(c.end, 50, c.earned, 2.0);
        ASSERT_EQ(summary.Stages.size(), c.stages.size());
        for (size_t i = 0; i < c.stages.size(); ++i)
        {
            EXPECT_EQ(summary.Stages[i].Extractors, c.stages[i].Extractors) << i;
            EXPECT_DOUBLE_EQ(summary.Stages[i].From, c.stages[i].From) << i;
            EXPECT_DOUBLE_EQ(summary.Stages[i].To, c.stages[i].To) << i;
            EXPECT_NEAR(summary.Stages[i].CoinsPerMinute, c.stages[i].CoinsPerMinute, 1e-9) << i;
        }
        EXPECT_EQ(summary.EndExtractors, c.stages.back().Extractors);
    }
}

TEST(EconomyReport, TheLowestCoinCountSeenAnywhereIsKept)
{
    EconomyReport report;
    report.Begin(100, 0, 0);
    report.AddPoint({5.0, 40, 0});
    report.NoteCoins(-3);  // a coin change between points
    report.Add(Purchase(0, 10.0, 0, 20));
    EconomyReport::Summary summary = report.Summarize(60.0, 80, 10, 1.0);
    EXPECT_EQ(summary.MinCoins, -3);
    EXPECT_EQ(summary.StartCoins, 100);
    EXPECT_EQ(summary.EndCoins, 80);
}

// Every line is a JSON object a script can read back, named by its type.
TEST(EconomyReport, LinesAreJsonObjectsWithTheirFields)
{
    EconomyReport report;
    report.Begin(100, 1, 0);
    EconomySample sample;
    sample.Minute = 3;
    sample.Time = 180.004;
    sample.Coins = 42;
    sample.CoinsEarned = 900;
    sample.Extractors = 2;
    sample.BottlesSold = 7;
    sample.FrameMilliseconds = 0.12345;
    EconomyEvent death;
    death.Kind = "death";
    death.Time = 12.5;
    report.Add(Purchase(1, 61.25, 400, 10));
    EconomyReport::Summary summary = report.Summarize(180.0, 42, 900, 0.5);

    nlohmann::json start = nlohmann::json::parse(report.StartLine());
    EXPECT_EQ(start["type"], "start");
    EXPECT_EQ(start["coins"], 100);
    EXPECT_EQ(start["extractors"], 1);

    nlohmann::json purchase = nlohmann::json::parse(EconomyReport::Line(report.Events()[0]));
    EXPECT_EQ(purchase["type"], "event");
    EXPECT_EQ(purchase["kind"], "purchase");
    EXPECT_EQ(purchase["what"], "extractor");
    EXPECT_EQ(purchase["index"], 1);
    EXPECT_DOUBLE_EQ(purchase["t"].get<double>(), 61.25);
    EXPECT_EQ(purchase["coins"], 10);

    nlohmann::json died = nlohmann::json::parse(EconomyReport::Line(death));
    EXPECT_EQ(died["kind"], "death");
    EXPECT_FALSE(died.contains("index"));

    nlohmann::json minute = nlohmann::json::parse(EconomyReport::Line(sample));
    EXPECT_EQ(minute["type"], "sample");
    EXPECT_EQ(minute["minute"], 3);
    EXPECT_DOUBLE_EQ(minute["t"].get<double>(), 180.0);
    for (const char* field :
         {"coins", "coinsEarned", "extractors", "zombiesCaught", "bottlesMade", "bottlesSold", "customersServed", "assistants", "frameMs"})
        EXPECT_TRUE(minute.contains(field)) << field;

    nlohmann::json total = nlohmann::json::parse(EconomyReport::Line(summary));
    EXPECT_EQ(total["type"], "summary");
    EXPECT_DOUBLE_EQ(total["speed"].get<double>(), 360.0);
    ASSERT_EQ(total["extractorTimes"].size(), 1u);
    EXPECT_EQ(total["extractorTimes"][0]["extractor"], 1);
    EXPECT_EQ(total["stages"].size(), 2u);
}

TEST(EconomyChart, DrawsBothCurvesAndAMarkerPerPurchase)
{
    EconomyReport report;
    report.Begin(100, 0, 0);
    report.AddPoint({30.0, 20, 50});
    report.Add(Purchase(0, 31.0, 50, 0));
    EconomyEvent upgrade;
    upgrade.Kind = "upgrade";
    upgrade.What = "Net<Width>&";  // names reach the picture escaped
    upgrade.Time = 50.0;
    report.Add(upgrade);
    report.AddPoint({90.0, 300, 400});
    std::string svg = EconomyChart::Svg(report, 90.0);

    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    size_t polylines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, 2u);
    EXPECT_NE(svg.find("extractor 1"), std::string::npos);
    EXPECT_NE(svg.find("Net&lt;Width&gt;&amp;"), std::string::npos);
    EXPECT_EQ(svg.find("Net<Width>"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(EconomyChart, AnEmptyRunStillDrawsAValidPicture)
{
    EconomyReport report;
    std::string svg = EconomyChart::Svg(report, 0.0);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
}
