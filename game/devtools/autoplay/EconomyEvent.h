#pragma once

#include <cstdint>
#include <string>

// One thing that happened to the economy: a purchase, a hire, an upgrade, a death or a level-up.
struct EconomyEvent
{
    std::string Kind;   // "purchase", "hire", "upgrade", "death", "level-up"
    double Time = 0.0;  // game seconds since the run started
    std::string What;   // "extractor", an upgrade's name, "hunter", "seller"
    int Index = -1;     // the extractor bought, or -1
    int Level = 0;      // the new level (upgrade, level-up) or head count (hire)
    int Price = 0;
    int Coins = 0;  // coins held right after it
    int64_t CoinsEarned = 0;
};
