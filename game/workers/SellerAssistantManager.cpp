#include "game/workers/SellerAssistantManager.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/production/ExtractorsController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/trade/SellController.h"
#include "game/workers/SellerAssistant.h"

void SellerAssistantManager::Reflect(Engine::TypeBuilder<SellerAssistantManager>& type)
{
    type.Field("seller", &SellerAssistantManager::seller).Field("waitPoint", &SellerAssistantManager::waitPoint);
    ReflectHire(type);
}

StoredValue<int>* SellerAssistantManager::RemainingPrice() const
{
    SaveLoadData* data = SLS::Data();
    // Points into the save data itself, so a payment written through it changes the save; null
    // when there is no save data.
    return data != nullptr ? &data->UpgradeData.CurrentAssistentPrice : nullptr;
}

void SellerAssistantManager::Init(::SellController* counter, ::ExtractorsController* machines)
{
    sellController = Engine::Ref<::SellController>(counter);
    extractorsController = Engine::Ref<::ExtractorsController>(machines);
    Load();
}

void SellerAssistantManager::Load()
{
    SaveLoadData* data = SLS::Data();
    if (data != nullptr && data->UpgradeData.UnlockeSalers.Value() > 0)
    {
        if (SellerAssistant* worker = seller.Get())
            worker->Init(sellController.Get(), extractorsController.Get(), this);
        ClosePad();
        return;
    }
    OfferHire();
}

void SellerAssistantManager::OnAssistantHired()
{
    if (SaveLoadData* data = SLS::Data())
        data->UpgradeData.UnlockeSalers.SetValue(1);
    if (SellerAssistant* worker = seller.Get())
        worker->Init(sellController.Get(), extractorsController.Get(), this);
    ClosePad();
    AnalyticsHelper::Hired("Seller");
}
