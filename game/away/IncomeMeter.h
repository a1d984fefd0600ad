#pragma once

#include "game/away/AwaySettings.h"

#include <array>

// The base's earnings without the player, as coins per minute over the last minutes of play
// with a worker hired. Minutes are buckets of a ring, so measuring allocates nothing.
class IncomeMeter
{
public:
    static constexpr double BucketSeconds = 60.0;

    void Configure(int windowMinutes, double minMeasuredSeconds);
    // Starts from an earlier measure, as if it had been the last minutes played.
    void Seed(double coinsPerMinute, double measuredSeconds);
    // Play time counts only while a worker is hired.
    void Tick(double seconds, bool workerHired);
    void AddCoins(double coins);

    double MeasuredSeconds() const;
    // 0 until the measure is long enough.
    double CoinsPerMinute() const;

private:
    struct Bucket
    {
        double Coins = 0.0;
        double Seconds = 0.0;
    };

    void Advance();

    std::array<Bucket, AwaySettings::MaxWindowMinutes> buckets{};
    int window = 10;
    int current = 0;
    double minMeasured = 60.0;
};
