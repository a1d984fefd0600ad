#pragma once

#include "game/core/save/SavedRange.h"
#include "game/core/save/StoredValue.h"

// Upgrade levels of one unlocked extractor.
struct ExtractorData
{
    StoredValue<int> Capacity{0};
    StoredValue<int> Income{0};

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("Capacity", &ExtractorData::Capacity, SavedRange::Upgrade())
            .Field("Income", &ExtractorData::Income, SavedRange::Upgrade());
    }
};
