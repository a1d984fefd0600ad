/*
 * Both levels start at 0 and keep it when absent from a save.
 */
#pragma once

#include "game/core/save/StoredValue.h"

// Harpoon upgrade levels.
struct HarpoonData
{
    StoredValue<int> RopesAmount{0};
    StoredValue<int> Range{0};
};
