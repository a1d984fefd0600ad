#include "game/away/OfflineIncome.h"

#include "game/away/AwaySettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<int64_t> OfflineIncome::AwaySeconds(int64_t now, std::optional<int64_t> lastSeen)
{
    if (!lastSeen || now < *lastSeen)
        return std::nullopt;
    return now - *lastSeen;
}

int64_t OfflineIncome::CountedSeconds(int64_t awaySeconds, const AwaySettings& settings)
{
    if (static_cast<double>(awaySeconds) < static_cast<double>(settings.minAwayMinutes) * 60.0)
        return 0;
    auto cap = static_cast<int64_t>(std::llround(static_cast<double>(settings.capMinutes) * 60.0));
    return std::min(awaySeconds, cap);
}

int OfflineIncome::Coins(double coinsPerMinute, int64_t awaySeconds, const AwaySettings& settings)
{
    int64_t counted = CountedSeconds(awaySeconds, settings);
    if (counted <= 0 || !(coinsPerMinute > 0.0) || !std::isfinite(coinsPerMinute))
        return 0;
    double coins = std::floor(coinsPerMinute * (static_cast<double>(counted) / 60.0) * static_cast<double>(settings.share));
    return static_cast<int>(std::clamp(coins, 0.0, static_cast<double>(MaxCoins)));
}

int OfflineIncome::AddClamped(int count, int coins)
{
    int64_t sum = static_cast<int64_t>(count) + static_cast<int64_t>(coins);
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
