/*
 * Picks Income from the extractor's record; finding that record is left to ExtractorProperty.
 */
#pragma once

#include "game/upgrades/ExtractorProperty.h"

// One extractor's Income level.
class ExtractorIncome : public ExtractorProperty
{
public:
    // The index tells extractors apart, counting from 0.
    std::string Name() const override { return "Extractor number " + std::to_string(extractorIndex) + " Income"; }

protected:
    StoredValue<int>& Select(ExtractorData& record) const override { return record.Income; }
};
