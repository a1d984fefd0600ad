#pragma once

#include <cstdint>
#include <string>

// One thing that happened to the economy: a purchase, a hire, an upgrade, a death, a level-up or
// the coins collected for a return after the game was closed.
struct EconomyEvent
{
    std::string Kind;   // "purchase", "hire", "upgrade", "death", "level-up", "return"
    double Time = 0.0;  // game seconds since the run started
    std::string What;   // "extractor", an upgrade's name, "hunter", "seller"
    int Index = -1;     // the extractor bought, or -1
    int Level = 0;      // the new level (upgrade, level-up) or head count (hire)
    int Price = 0;
    int Coins = 0;  // coins held right after it
    int64_t CoinsEarned = 0;
    int64_t AwaySeconds = 0;  // a return: the time away, and Reward the coins it paid
    int Reward = 0;
};
