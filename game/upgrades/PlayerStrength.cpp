/*
 * Finds the saved strength level kept with the player's upgrades, or null without save data.
 */
#include "game/upgrades/PlayerStrength.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* PlayerStrength::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.PlayerData.PlayerStrengthLvl : nullptr;
}
