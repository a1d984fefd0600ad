#pragma once

#include "game/core/save/ExtractorData.h"
#include "game/core/save/SavedRange.h"

#include <memory>
#include <vector>

// One entry per unlocked extractor, in extractor order (held by pointer so entries never move).
struct ExtractorsData
{
    static constexpr int MaxExtractors = 4;  // one per taste

    std::vector<std::unique_ptr<ExtractorData>> Extractors;

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("Extractors", &ExtractorsData::Extractors, SavedRange::Between(0, MaxExtractors));
    }
};
