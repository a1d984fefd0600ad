#include "game/workers/HunterAssistantManager.h"

#include "engine/core/Log.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/hunting/HunterController.h"
#include "game/production/Collector.h"
#include "game/services/AnalyticsHelper.h"
#include "game/workers/HunterAssistant.h"
#include "game/zombies/ZombieManager.h"

void HunterAssistantManager::Reflect(Engine::TypeBuilder<HunterAssistantManager>& type)
{
    type.Field("hunter", &HunterAssistantManager::hunter);
    ReflectHire(type);
}

StoredValue<int>* HunterAssistantManager::RemainingPrice() const
{
    SaveLoadData* data = SLS::Data();
    // Points into the save data itself, so the base class writes each payment straight to the
    // stored value.
    return data != nullptr ? &data->UpgradeData.CurrentHunterPrice : nullptr;
}

void HunterAssistantManager::Init(::ZombieManager* zombies, ::Collector* dropOff)
{
    zombieManager = Engine::Ref<::ZombieManager>(zombies);
    collector = Engine::Ref<::Collector>(dropOff);
    huntersDictionary.clear();
    if (HunterAssistant* assistant = hunter.Get())
    {
        if (Engine::Collider* id = assistant->HunterCollider())
            huntersDictionary.emplace_back(Engine::Ref<Engine::Collider>(id), Engine::Ref<HunterAssistant>(assistant));
        else
            Engine::Log::Error("HunterAssistantManager - the assistant has no idCollider, the collector will not know it", this);
    }
    if (dropOff != nullptr)
        dropOff->SetHuntersManager(this);
    Load();
}

void HunterAssistantManager::Load()
{
    HunterAssistant* assistant = hunter.Get();
    SaveLoadData* data = SLS::Data();
    if (data != nullptr && data->UpgradeData.UnlockedHunters.Value() > 0)
    {
        if (assistant != nullptr)
            assistant->Init({collector.Get(), zombieManager.Get()});
        ClosePad();
        return;
    }
    if (assistant != nullptr)
        assistant->PreInit({collector.Get(), zombieManager.Get()}, this);
    OfferHire();
}

void HunterAssistantManager::OnAssistantHired()
{
    // The unlock is stored so that the next Load takes the hired branch and does not offer the
    // worker again.
    if (SaveLoadData* data = SLS::Data())
        data->UpgradeData.UnlockedHunters.SetValue(1);
    if (HunterAssistant* assistant = hunter.Get())
    {
        // PreInit has already wired this assistant, so it only needs ammunition before StartHunt
        // checks for it.
        if (HunterController* own = assistant->Hunter())
            own->Reload();
        assistant->StartHunt();
    }
    ClosePad();
    AnalyticsHelper::Hired("Drone");
}

HunterAssistant* HunterAssistantManager::GetHunter(const Engine::Collider* col) const
{
    for (const auto& [id, assistant] : huntersDictionary)
        if (id.Get() == col && col != nullptr)
            return assistant.Get();
    return nullptr;
}

bool HunterAssistantManager::DropZombies(Engine::Collider& col, std::vector<Zombie*>& out)
{
    HunterAssistant* assistant = GetHunter(&col);
    // False means the collider is not a known assistant, and out is left untouched. True can still
    // come with an empty list.
    if (assistant == nullptr)
        return false;
    assistant->DropZombiesInto(out);
    return true;
}
