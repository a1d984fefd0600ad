#pragma once

#include <cstdint>

// The economy at the end of one game minute.
struct EconomySample
{
    int Minute = 0;
    double Time = 0.0;
    int Coins = 0;
    int64_t CoinsEarned = 0;
    int Extractors = 0;
    int ZombiesCaught = 0;
    int BottlesMade = 0;
    int BottlesSold = 0;
    int CustomersServed = 0;
    int Assistants = 0;
    double FrameMilliseconds = 0.0;  // wall time per frame over the minute
};
