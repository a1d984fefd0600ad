/*
 * Decides from the save whether the level's seller starts work at once or is offered for hire; the
 * load path and the hire path both start the worker and close the pad.
 */
#include "game/workers/SellerAssistantManager.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/AnalyticsHelper.h"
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

void SellerAssistantManager::Init(SceneController* sC)
{
    sceneController = sC;
    Load();
}

void SellerAssistantManager::Load()
{
    SaveLoadData* data = SLS::Data();
    if (data != nullptr && data->UpgradeData.UnlockeSalers.Value() > 0)
    {
        if (SellerAssistant* worker = seller.Get())
            worker->Init(sceneController, this);
        ClosePad();
        return;
    }
    OfferHire();
}

void SellerAssistantManager::OnAssistantHired()
{
    // Sets the value Load tests for above zero, so a later Load skips the offer.
    if (SaveLoadData* data = SLS::Data())
        data->UpgradeData.UnlockeSalers.SetValue(1);
    if (SellerAssistant* worker = seller.Get())
        worker->Init(sceneController, this);
    ClosePad();
    AnalyticsHelper::Hired("Seller");
}
