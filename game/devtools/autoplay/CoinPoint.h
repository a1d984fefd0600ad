#pragma once

#include <cstdint>

// A point of the coin curve, finer than the minute samples.
struct CoinPoint
{
    double Time = 0.0;
    int Coins = 0;
    int64_t CoinsEarned = 0;
};
