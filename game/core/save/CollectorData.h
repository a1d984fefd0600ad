#pragma once

#include "game/core/save/StoredValue.h"

// Collector-capacity upgrade level.
struct CollectorData
{
    StoredValue<int> Capacity{0};
};
