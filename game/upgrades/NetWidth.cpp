/*
 * Finds the saved width counter behind this property, or null without save data.
 */
#include "game/upgrades/NetWidth.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* NetWidth::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.NetData.Width : nullptr;
}
