#pragma once

#include "game/core/save/SavedRange.h"
#include "game/core/save/StoredValue.h"

// Collector-capacity upgrade level.
struct CollectorData
{
    StoredValue<int> Capacity{0};

    // The stored keys (saved games rely on them) in the order they are written.
    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("Capacity", &CollectorData::Capacity, SavedRange::Upgrade());
    }
};
