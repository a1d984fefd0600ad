/*
 * Finds the saved ammo counter behind this property, or null without save data.
 */
#include "game/upgrades/NetAmount.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* NetAmount::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.NetData.Ammo : nullptr;
}
