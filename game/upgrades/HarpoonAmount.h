#pragma once

#include "game/upgrades/LimitedUpgradableProperty.h"

// How many ropes a harpoon volley fires.
class HarpoonAmount : public LimitedUpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "HarpoonAmount"; }
};
