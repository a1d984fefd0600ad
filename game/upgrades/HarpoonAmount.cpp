#include "game/upgrades/HarpoonAmount.h"

#include "game/core/SLS.h"
#include "game/core/SaveLoadData.h"

StoredValue<int>* HarpoonAmount::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.HarpoonData.RopesAmount : nullptr;
}
