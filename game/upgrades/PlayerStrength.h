#pragma once

#include "game/upgrades/UpgradableProperty.h"

// How many zombies the player can carry.
class PlayerStrength : public UpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "PlayerStrength"; }
};
