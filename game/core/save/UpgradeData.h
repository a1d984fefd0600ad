#pragma once

#include "game/core/save/CollectorData.h"
#include "game/core/save/ExtractorsData.h"
#include "game/core/save/HarpoonData.h"
#include "game/core/save/NetData.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SavedRange.h"
#include "game/core/save/StoredValue.h"

// Bought upgrades and unlocks, and the parts of prices already paid. The key names are the stored
// ones, misspellings included: saved games rely on them.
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

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("CurrentExtractorPrice", &UpgradeData::CurrentExtractorPrice, SavedRange::From(0))
            .Field("CurrentHunterPrice", &UpgradeData::CurrentHunterPrice, SavedRange::From(0))
            .Field("CurrentAssistentPrice", &UpgradeData::CurrentAssistentPrice, SavedRange::From(0))
            .Field("UnlockedHunters", &UpgradeData::UnlockedHunters, SavedRange::Between(0, 1))
            .Field("UnlockeSalers", &UpgradeData::UnlockeSalers, SavedRange::Between(0, 1))
            .Field("PlayerData", &UpgradeData::PlayerData)
            .Field("ExtractorsData", &UpgradeData::ExtractorsData)
            .Field("CollectorData", &UpgradeData::CollectorData)
            .Field("HarpoonData", &UpgradeData::HarpoonData)
            .Field("NetData", &UpgradeData::NetData);
    }
};
