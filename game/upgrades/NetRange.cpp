#include "game/upgrades/NetRange.h"

#include "game/core/SLS.h"
#include "game/core/SaveLoadData.h"

StoredValue<int>* NetRange::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.NetData.Range : nullptr;
}
