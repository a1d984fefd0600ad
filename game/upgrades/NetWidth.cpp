#include "game/upgrades/NetWidth.h"

#include "game/core/SLS.h"
#include "game/core/SaveLoadData.h"

StoredValue<int>* NetWidth::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? &data->UpgradeData.NetData.Width : nullptr;
}
