#include "game/devtools/autoplay/EconomyReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace
{
    // Two decimals are plenty for seconds and rates, and keep the lines short.
    double Rounded(double value) { return std::round(value * 100.0) / 100.0; }
}

void EconomyReport::Begin(int coins, int extractors, int assistants)
{
    startCoins = coins;
    startExtractors = extractors;
    startAssistants = assistants;
    // Starting from the opening balance rather than 0 matters: with 0 the minimum could never rise
    // to the true lowest value of a run that stays in credit.
    minCoins = coins;
    events.clear();
    samples.clear();
    points.clear();
    // Gives the coin curve a point at time zero, so it is never empty after Begin.
    points.push_back(CoinPoint{0.0, coins, 0});
}

void EconomyReport::Add(EconomyEvent event)
{
    NoteCoins(event.Coins);
    events.push_back(std::move(event));
}

void EconomyReport::Add(EconomySample sample)
{
    NoteCoins(sample.Coins);
    samples.push_back(sample);
}

void EconomyReport::AddPoint(CoinPoint point)
{
    NoteCoins(point.Coins);
    points.push_back(point);
}

void EconomyReport::NoteCoins(int coins) { minCoins = std::min(minCoins, coins); }

EconomyReport::Summary EconomyReport::Summarize(double endTime, int endCoins, int64_t coinsEarned, double wallSeconds) const
{
    Summary summary;
    summary.GameSeconds = endTime;
    summary.WallSeconds = wallSeconds;
    summary.StartCoins = startCoins;
    summary.EndCoins = endCoins;
    // The closing balance may not have been stored with any entry, so it is compared here too.
    summary.MinCoins = std::min(minCoins, endCoins);
    summary.CoinsEarned = coinsEarned;
    summary.StartExtractors = startExtractors;

    // A stage runs from one extractor purchase to the next; its rate is what was earned in it.
    int extractors = startExtractors;
    double stageStart = 0.0;
    int64_t earnedAtStart = 0;
    auto closeStage = [&](double at, int64_t earned)
    {
        Stage stage;
        stage.Extractors = extractors;
        stage.From = stageStart;
        stage.To = at;
        double minutes = (at - stageStart) / 60.0;
        // For example, 300 coins earned between 60 s and 180 s is 2 minutes at 150 per minute. A
        // stage of no length gets 0 instead of a division by zero.
        stage.CoinsPerMinute = minutes > 0.0 ? static_cast<double>(earned - earnedAtStart) / minutes : 0.0;
        summary.Stages.push_back(stage);
    };
    for (const EconomyEvent& event : events)
    {
        // Other events, including purchases of other things, do not end a stage; their earnings
        // still count through the running total.
        if (event.Kind != "purchase" || event.What != "extractor")
            continue;
        summary.ExtractorTimes.emplace_back(event.Index, event.Time);
        // Must run before the three assignments below, since the lambda captures by reference and
        // reads the old stage's start, earnings and extractor count.
        closeStage(event.Time, event.CoinsEarned);
        stageStart = event.Time;
        earnedAtStart = event.CoinsEarned;
        // The index is 0-based, so buying extractor 2 means three are now owned.
        extractors = event.Index + 1;
    }
    // The last stage has no purchase to end it. Taking the later of the two times keeps its length
    // from going negative when endTime lies before the last purchase.
    closeStage(std::max(endTime, stageStart), coinsEarned);
    summary.EndExtractors = extractors;
    return summary;
}

std::string EconomyReport::StartLine() const
{
    // The ordered variant keeps keys in insertion order, so "type" stays first in the line.
    nlohmann::ordered_json line;
    line["type"] = "start";
    line["coins"] = startCoins;
    line["extractors"] = startExtractors;
    line["assistants"] = startAssistants;
    return line.dump();
}

std::string EconomyReport::Line(const EconomyEvent& event)
{
    nlohmann::ordered_json line;
    if (event.Kind == "return")
    {
        // Its own line type: the coins came from the time the game was closed, not from play.
        line["type"] = "return";
        line["t"] = Rounded(event.Time);
        line["awaySeconds"] = event.AwaySeconds;
        line["reward"] = event.Reward;
        line["coins"] = event.Coins;
        line["coinsEarned"] = event.CoinsEarned;
        return line.dump();
    }
    line["type"] = "event";
    line["kind"] = event.Kind;
    line["t"] = Rounded(event.Time);
    if (!event.What.empty())
        line["what"] = event.What;
    if (event.Index >= 0)
        line["index"] = event.Index;
    if (event.Kind != "death")
        line["level"] = event.Level;
    if (event.Price != 0)
        line["price"] = event.Price;
    line["coins"] = event.Coins;
    line["coinsEarned"] = event.CoinsEarned;
    return line.dump();
}

std::string EconomyReport::Line(const EconomySample& sample)
{
    nlohmann::ordered_json line;
    line["type"] = "sample";
    line["minute"] = sample.Minute;
    line["t"] = Rounded(sample.Time);
    line["coins"] = sample.Coins;
    line["coinsEarned"] = sample.CoinsEarned;
    line["extractors"] = sample.Extractors;
    line["zombiesCaught"] = sample.ZombiesCaught;
    line["bottlesMade"] = sample.BottlesMade;
    line["bottlesSold"] = sample.BottlesSold;
    line["customersServed"] = sample.CustomersServed;
    line["assistants"] = sample.Assistants;
    // Three decimals here, because short frames would lose too much at two: 0.004 ms would become
    // 0.
    line["frameMs"] = std::round(sample.FrameMilliseconds * 1000.0) / 1000.0;
    return line.dump();
}

std::string EconomyReport::Line(const Summary& summary)
{
    nlohmann::ordered_json line;
    line["type"] = "summary";
    line["gameSeconds"] = Rounded(summary.GameSeconds);
    line["wallSeconds"] = Rounded(summary.WallSeconds);
    line["speed"] = summary.WallSeconds > 0.0 ? Rounded(summary.GameSeconds / summary.WallSeconds) : 0.0;
    line["startCoins"] = summary.StartCoins;
    line["endCoins"] = summary.EndCoins;
    line["minCoins"] = summary.MinCoins;
    line["coinsEarned"] = summary.CoinsEarned;
    line["startExtractors"] = summary.StartExtractors;
    line["endExtractors"] = summary.EndExtractors;
    nlohmann::ordered_json times = nlohmann::ordered_json::array();
    for (const auto& [index, time] : summary.ExtractorTimes)
        times.push_back({{"extractor", index}, {"t", Rounded(time)}});
    line["extractorTimes"] = times;
    nlohmann::ordered_json stages = nlohmann::ordered_json::array();
    for (const Stage& stage : summary.Stages)
        stages.push_back({{"extractors", stage.Extractors},
                          {"from", Rounded(stage.From)},
                          {"to", Rounded(stage.To)},
                          {"coinsPerMinute", Rounded(stage.CoinsPerMinute)}});
    line["stages"] = stages;
    return line.dump();
}
