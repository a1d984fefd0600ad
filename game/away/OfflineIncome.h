#pragma once

#include <cstdint>
#include <optional>

struct AwaySettings;

// The arithmetic of a return: how long the player was away and what the base earned meanwhile.
class OfflineIncome
{
public:
    // Largest reward handed out, so that doubling it still fits a coin count.
    static constexpr int MaxCoins = 1'000'000'000;

    // Seconds between the last time the game was seen and now; none when the time was never
    // stored or the clock went back.
    static std::optional<int64_t> AwaySeconds(int64_t now, std::optional<int64_t> lastSeen);
    // The part of awaySeconds that earns: none under the minimum, at most the cap.
    static int64_t CountedSeconds(int64_t awaySeconds, const AwaySettings& settings);
    // rate x counted minutes x share, rounded down; 0 for a short absence or no rate.
    static int Coins(double coinsPerMinute, int64_t awaySeconds, const AwaySettings& settings);
    // Coins added to a count without passing the 32-bit limit.
    static int AddClamped(int count, int coins);
};
