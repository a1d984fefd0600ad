/*
 * Picks Capacity from the extractor's record; the lookup by index is inherited from
 * ExtractorProperty.
 */
#pragma once

#include "game/upgrades/ExtractorProperty.h"

// One extractor's Capacity level.
class ExtractorCapacity : public ExtractorProperty
{
public:
    // Shows the zero-based index, so the first is "Extractor number 0 Capacity".
    std::string Name() const override { return "Extractor number " + std::to_string(extractorIndex) + " Capacity"; }

protected:
    StoredValue<int>& Select(ExtractorData& record) const override { return record.Capacity; }
};
