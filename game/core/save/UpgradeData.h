/*
 * Gathers five integer counters, all starting at zero, with five nested groups whose members share
 * their type's name, hence the leading :: on each type.
 */
#pragma once

#include "game/core/save/CollectorData.h"
#include "game/core/save/ExtractorsData.h"
#include "game/core/save/HarpoonData.h"
#include "game/core/save/NetData.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/StoredValue.h"

// Bought upgrades and unlocks, and the parts of prices already paid.
struct UpgradeData
{
    // SetValue on a counter requests a throttled save before its listeners run.
    StoredValue<int> CurrentExtractorPrice{0};
    StoredValue<int> CurrentHunterPrice{0};
    StoredValue<int> CurrentAssistentPrice{0};
    StoredValue<int> UnlockedHunters{0};
    StoredValue<int> UnlockeSalers{0};
    ::PlayerData PlayerData;
    ::ExtractorsData ExtractorsData;
    ::CollectorData CollectorData;
    ::HarpoonData HarpoonData;
    ::NetData NetData;
};
