#pragma once

#include "game/upgrades/UpgradableProperty.h"

// One extractor's Income level; its record exists once the extractor is bought.
class ExtractorIncome : public UpgradableProperty
{
public:
    int extractorIndex = 0;
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "Extractor number " + std::to_string(extractorIndex) + " Income"; }

protected:
    bool ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context) override;
};
