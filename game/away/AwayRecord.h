#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the game keeps about the player's absences, beside the save tree under its own key: when
// the game was last seen running, the base's measured rate, and a return reward not yet credited.
struct AwayRecord
{
    std::optional<int64_t> LastSeen;  // seconds since 1970; none when never stored or unreadable
    double CoinsPerMinute = 0.0;
    double MeasuredSeconds = 0.0;
    int PendingCoins = 0;
    int64_t PendingSeconds = 0;  // the absence the pending coins were earned in

    std::string ToJson() const;
    // The same text written over out, reusing its memory.
    void WriteJson(std::string& out) const;
    // Reads what it can: a field that is missing or wrong keeps its default and, when wrong, is
    // named in warnings ("; "-separated), so one bad value never costs the rest.
    static AwayRecord FromJson(const std::string& text, std::string& warnings);
};
