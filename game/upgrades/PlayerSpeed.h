/*
 * Declares a property that adds only its saved counter and name to UpgradableProperty.
 */
#pragma once

#include "game/upgrades/UpgradableProperty.h"

// The player's running speed.
class PlayerSpeed : public UpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "PlayerSpeed"; }
};
