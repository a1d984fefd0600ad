#pragma once

#include "game/upgrades/LimitedUpgradableProperty.h"

// How wide the net opens.
class NetWidth : public LimitedUpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "NetWidth"; }
};
