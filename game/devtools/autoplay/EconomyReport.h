#pragma once

#include "game/devtools/autoplay/CoinPoint.h"
#include "game/devtools/autoplay/EconomyEvent.h"
#include "game/devtools/autoplay/EconomySample.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The run's economy: its start, every event, every minute, and what it adds up to. Lines are
// JSON objects with a "type" of "start", "event", "sample" or "summary".
class EconomyReport
{
public:
    struct Stage
    {
        int Extractors = 0;
        double From = 0.0;
        double To = 0.0;
        double CoinsPerMinute = 0.0;
    };
    struct Summary
    {
        double GameSeconds = 0.0;
        double WallSeconds = 0.0;
        int StartCoins = 0;
        int EndCoins = 0;
        int MinCoins = 0;
        int64_t CoinsEarned = 0;
        int StartExtractors = 0;
        int EndExtractors = 0;
        // Game seconds at which extractor k (0-based unlock order) was bought in this run.
        std::vector<std::pair<int, double>> ExtractorTimes;
        std::vector<Stage> Stages;
    };

    void Begin(int coins, int extractors, int assistants);
    void Add(EconomyEvent event);
    void Add(EconomySample sample);
    void AddPoint(CoinPoint point);
    void NoteCoins(int coins);

    Summary Summarize(double endTime, int endCoins, int64_t coinsEarned, double wallSeconds) const;

    const std::vector<EconomyEvent>& Events() const { return events; }
    const std::vector<EconomySample>& Samples() const { return samples; }
    const std::vector<CoinPoint>& Points() const { return points; }
    int StartCoins() const { return startCoins; }
    int StartExtractors() const { return startExtractors; }
    int MinCoins() const { return minCoins; }

    std::string StartLine() const;
    static std::string Line(const EconomyEvent& event);
    static std::string Line(const EconomySample& sample);
    static std::string Line(const Summary& summary);

private:
    int startCoins = 0;
    int startExtractors = 0;
    int startAssistants = 0;
    int minCoins = 0;
    std::vector<EconomyEvent> events;
    std::vector<EconomySample> samples;
    std::vector<CoinPoint> points;
};
