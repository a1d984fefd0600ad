/*
 * Finds the saved range counter behind this property, or null without save data.
 */
#include "game/upgrades/NetRange.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* NetRange::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.NetData.Range : nullptr;
}
