#pragma once

#include "game/upgrades/LimitedUpgradableProperty.h"

// How far the net reaches.
class NetRange : public LimitedUpgradableProperty
{
public:
    StoredValue<int>* GetLevel() const override;
    std::string Name() const override { return "NetRange"; }
};
