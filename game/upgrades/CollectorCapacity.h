/*
 * Supplies the level's place in the save and a name; UpgradableProperty does the rest.
 */
#pragma once

#include "game/upgrades/UpgradableProperty.h"

// The collector's capacity level.
class CollectorCapacity : public UpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "CollectorCapacity"; }
};
