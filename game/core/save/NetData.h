/*
 * Levels start at 0, which also stands for keys a save lacks.
 */
#pragma once

#include "game/core/save/StoredValue.h"

// Net upgrade levels.
struct NetData
{
    StoredValue<int> Width{0};
    StoredValue<int> Range{0};
    StoredValue<int> Ammo{0};
};
