/*
 * Finds the saved speed level kept with the player's upgrades, or null without save data.
 */
#include "game/upgrades/PlayerSpeed.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* PlayerSpeed::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.PlayerData.PlayerSpeedLvl : nullptr;
}
