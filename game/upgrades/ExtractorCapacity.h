#pragma once

#include "game/upgrades/UpgradableProperty.h"

// One extractor's Capacity level; its record exists once the extractor is bought.
class ExtractorCapacity : public UpgradableProperty
{
public:
    int extractorIndex = 0;
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "Extractor number " + std::to_string(extractorIndex) + " Capacity"; }

protected:
    bool ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context) override;
};
