#include "game/away/IncomeMeter.h"

#include <algorithm>
#include <cmath>

void IncomeMeter::Configure(int windowMinutes, double minMeasuredSeconds)
{
    window = std::clamp(windowMinutes, 1, AwaySettings::MaxWindowMinutes);
    minMeasured = std::max(0.0, minMeasuredSeconds);
    buckets = {};
    current = 0;
}

void IncomeMeter::Seed(double coinsPerMinute, double measuredSeconds)
{
    buckets = {};
    current = 0;
    if (!(coinsPerMinute >= 0.0) || !std::isfinite(coinsPerMinute) || !(measuredSeconds > 0.0) || !std::isfinite(measuredSeconds))
        return;
    // The current bucket is left for new play: at most window - 1 earlier minutes are kept.
    double left = std::min(measuredSeconds, BucketSeconds * (window - 1));
    while (left > 0.0)
    {
        double seconds = std::min(left, BucketSeconds);
        buckets[static_cast<size_t>(current)] = Bucket{coinsPerMinute * seconds / BucketSeconds, seconds};
        left -= seconds;
        Advance();
    }
}

void IncomeMeter::Tick(double seconds, bool workerHired)
{
    if (!workerHired || !(seconds > 0.0))
        return;
    while (seconds > 0.0)
    {
        Bucket& bucket = buckets[static_cast<size_t>(current)];
        double step = std::min(seconds, BucketSeconds - bucket.Seconds);
        bucket.Seconds += step;
        seconds -= step;
        if (bucket.Seconds >= BucketSeconds)
            Advance();
    }
}

void IncomeMeter::AddCoins(double coins)
{
    if (coins > 0.0 && std::isfinite(coins))
        buckets[static_cast<size_t>(current)].Coins += coins;
}

void IncomeMeter::Advance()
{
    current = (current + 1) % window;
    buckets[static_cast<size_t>(current)] = Bucket{};
}

double IncomeMeter::MeasuredSeconds() const
{
    double seconds = 0.0;
    for (int i = 0; i < window; ++i)
        seconds += buckets[static_cast<size_t>(i)].Seconds;
    return seconds;
}

double IncomeMeter::CoinsPerMinute() const
{
    double coins = 0.0, seconds = 0.0;
    for (int i = 0; i < window; ++i)
    {
        coins += buckets[static_cast<size_t>(i)].Coins;
        seconds += buckets[static_cast<size_t>(i)].Seconds;
    }
    if (seconds <= 0.0 || seconds < minMeasured)
        return 0.0;
    return coins / seconds * BucketSeconds;
}
