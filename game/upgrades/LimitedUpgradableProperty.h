/*
 * Adds an upper limit to an upgrade and refuses purchases once it is reached.
 */
#pragma once

#include "game/upgrades/UpgradableProperty.h"

// An upgradable property with a top level.
class LimitedUpgradableProperty : public UpgradableProperty
{
public:
    int maxLevel = 3;
    int MaxLevel() const { return maxLevel; }
    // With maxLevel 3, levels 0 to 2 can still rise; a saved level above the limit also counts as
    // full.
    bool IsMaxLevel() const { return Level() >= maxLevel; }
    bool CanBuy() const override { return !IsMaxLevel() && UpgradableProperty::CanBuy(); }

protected:
    bool ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context) override;
};
