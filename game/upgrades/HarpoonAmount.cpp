/*
 * Points the property at the harpoon's RopesAmount in the save data, or gives null without data.
 */
#include "game/upgrades/HarpoonAmount.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* HarpoonAmount::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.HarpoonData.RopesAmount : nullptr;
}
