/*
 * Points the property at the collector's Capacity in the save data, or gives null when there is no
 * data.
 */
#include "game/upgrades/CollectorCapacity.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* CollectorCapacity::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.CollectorData.Capacity : nullptr;
}
