#pragma once

#include "game/core/save/SavedRange.h"
#include "game/core/save/StoredValue.h"

// Net upgrade levels.
struct NetData
{
    StoredValue<int> Width{0};
    StoredValue<int> Range{0};
    StoredValue<int> Ammo{0};

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("Width", &NetData::Width, SavedRange::Upgrade())
            .Field("Range", &NetData::Range, SavedRange::Upgrade())
            .Field("Ammo", &NetData::Ammo, SavedRange::Upgrade());
    }
};
