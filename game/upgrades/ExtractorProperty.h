#pragma once

#include "game/core/save/ExtractorData.h"
#include "game/upgrades/UpgradableProperty.h"

// A property of one bought extractor: its level lives in that extractor's record.
class ExtractorProperty : public UpgradableProperty
{
public:
    int extractorIndex = 0;
    StoredValue<int>* GetLevel() const override;

protected:
    // Which of the record's levels this property reads and writes.
    virtual StoredValue<int>& Select(ExtractorData& record) const = 0;
    bool ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context) override;
};
