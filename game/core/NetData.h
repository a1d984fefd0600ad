/*
 * Keeps the net's three upgrade levels, each starting at 0.
 */
#pragma once

#include "game/core/StoredValue.h"

// Net upgrade levels.
struct NetData
{
    StoredValue<int> Width{0};
    StoredValue<int> Range{0};
    StoredValue<int> Ammo{0};
};
