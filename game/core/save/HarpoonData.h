#pragma once

#include "game/core/save/SavedRange.h"
#include "game/core/save/StoredValue.h"

// Harpoon upgrade levels.
struct HarpoonData
{
    StoredValue<int> RopesAmount{0};
    StoredValue<int> Range{0};

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("RopesAmount", &HarpoonData::RopesAmount, SavedRange::Upgrade())
            .Field("Range", &HarpoonData::Range, SavedRange::Upgrade());
    }
};
