#pragma once

#include "game/upgrades/LimitedUpgradableProperty.h"

// How many nets a trip carries.
class NetAmount : public LimitedUpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "NetAmount"; }
};
