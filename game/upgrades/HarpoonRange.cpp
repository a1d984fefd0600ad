/*
 * Points the property at the harpoon's Range in the save data, or gives null without data.
 */
#include "game/upgrades/HarpoonRange.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* HarpoonRange::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.HarpoonData.Range : nullptr;
}
