#pragma once

#include <cstdint>

// Where the player is: the base (cafe) or the hunt zone.
enum class Zone : int32_t
{
    Cafe = 0,
    Hunt = 1,
};
