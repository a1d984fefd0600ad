#include "game/upgrades/HarpoonRange.h"

#include "game/core/SLS.h"
#include "game/core/SaveLoadData.h"

StoredValue<int>* HarpoonRange::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.HarpoonData.Range : nullptr;
}
