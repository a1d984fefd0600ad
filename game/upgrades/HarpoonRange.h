#pragma once

#include "game/upgrades/LimitedUpgradableProperty.h"

// How far the harpoon reaches.
class HarpoonRange : public LimitedUpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "HarpoonRange"; }
};
