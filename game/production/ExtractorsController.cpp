#include "game/production/ExtractorsController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/player/PlayerController.h"
#include "game/production/Extractor.h"
#include "game/production/IExtractorUnlocker.h"
#include "game/production/NewWorkerScene.h"
#include "game/services/AnalyticsHelper.h"

#include <memory>
#include <string>

void ExtractorsController::Reflect(Engine::TypeBuilder<ExtractorsController>& type)
{
    type.Field("extractors", &ExtractorsController::extractors)
        .Field("extractorUnlocker", &ExtractorsController::extractorUnlocker)
        .Field("unlockerPositions", &ExtractorsController::unlockerPositions)
        .Field("prices", &ExtractorsController::prices)
        .Field("newWorkerScene", &ExtractorsController::newWorkerScene)
        .Field("newWorkers", &ExtractorsController::newWorkers);
}

Extractor* ExtractorsController::GetExtractor(int index) const
{
    if (index < 0 || index >= static_cast<int>(extractors.size()))
        return nullptr;
    return extractors[static_cast<size_t>(index)].Get();
}

// An index without a configured price yields 0.
int ExtractorsController::PriceOf(int index) const
{
    if (index < 0 || index >= static_cast<int>(prices.size()))
        return 0;
    return prices[static_cast<size_t>(index)];
}

// IExtractorUnlocker is not an engine component type, so the pad's components are scanned and the
// first one that implements it is used.
IExtractorUnlocker* ExtractorsController::Unlocker() const
{
    Engine::GameObject* pad = extractorUnlocker.Get();
    if (pad == nullptr)
        return nullptr;
    for (Engine::Component* component : pad->GetComponents<Engine::Component>())
        if (auto* unlocker = dynamic_cast<IExtractorUnlocker*>(component))
            return unlocker;
    return nullptr;
}

void ExtractorsController::Init(PlayerController* levelPlayer)
{
    initialized = true;
    player = Engine::Ref<PlayerController>(levelPlayer);
    unlockedExtractors.reserve(extractors.size());
    producedSubscriptions.reserve(extractors.size());
    LoadData();
    UpdateUnlocker();
    if (IExtractorUnlocker* pad = Unlocker())
        unlockedSubscription = Engine::Subscription(pad->UnlockedEvent(), [this] { UnlockExtractor(); });
}

void ExtractorsController::OnDestroy()
{
    // Both kinds of handler capture this and must be gone before the controller is.
    unlockedSubscription.Release();
    producedSubscriptions.clear();
}

void ExtractorsController::LoadData()
{
    SaveLoadData* data = SLS::Data();
    if (data == nullptr)
        return;
    auto& stored = data->UpgradeData.ExtractorsData.Extractors;
    if (stored.size() > extractors.size())
        Engine::Log::Warning("ExtractorsController - the save lists " + std::to_string(stored.size()) +
                                 " bought extractors but the level has " + std::to_string(extractors.size()) +
                                 "; the extra records are kept unused",
                             this);
    // Walks the level's machines, not the records, so surplus records are left alone. A machine
    // without a record gets its lockable model switched off.
    for (size_t k = 0; k < extractors.size(); ++k)
    {
        if (k < stored.size() && stored[k])
            LoadExtractor(*stored[k]);
        else if (Extractor* extractor = extractors[k].Get())
            if (Engine::GameObject* model = extractor->LockableModel())
                model->SetActive(false);
    }
}

void ExtractorsController::LoadExtractor(ExtractorData& data)
{
    const size_t next = unlockedExtractors.size();
    if (next >= extractors.size())
        return;
    Extractor* extractor = extractors[next].Get();
    unlockedExtractors.emplace_back(extractor);
    if (extractor != nullptr)
    {
        extractor->Init(player.Get(), data);
        producedSubscriptions.emplace_back(extractor->OnProduced, [this](Extractor& made) { InvokeOnExtractorProduced(made); });
    }
    OnLevelUp.Invoke(Level());
    if (extractor != nullptr)
        extractor->UnLock();
    UpdateUnlocker();
}

void ExtractorsController::UpdateUnlocker()
{
    IExtractorUnlocker* pad = Unlocker();
    const int k = Level();
    if (k >= static_cast<int>(extractors.size()))
    {
        if (pad != nullptr)
            pad->Hide();
        return;
    }
    Engine::GameObject* place = k < static_cast<int>(unlockerPositions.size()) ? unlockerPositions[static_cast<size_t>(k)].Get() : nullptr;
    if (pad != nullptr)
        pad->Init(place != nullptr ? place->GetTransform().Position() : GetTransform().Position(), PriceOf(k));
}

void ExtractorsController::UnlockExtractor()
{
    SaveLoadData* data = SLS::Data();
    if (data == nullptr || Level() >= static_cast<int>(extractors.size()))
        return;
    // Hidden for the changeover; UpdateUnlocker, at the end of LoadExtractor, brings the pad back
    // at the next machine if one remains.
    if (IExtractorUnlocker* pad = Unlocker())
        pad->Hide();
    auto record = std::make_unique<ExtractorData>();
    // Taken before the move: the record lives on the heap, so the reference stays valid once the
    // save owns it, and the machine works on the saved record itself.
    ExtractorData& bought = *record;
    data->UpgradeData.ExtractorsData.Extractors.push_back(std::move(record));
    SLS::Save();
    // Level still counts the machines before this one: the bought machine's zero-based index.
    const int index = Level();
    AnalyticsHelper::Upgraded(index, "Extractor number " + std::to_string(index) + " unlocked");
    // Has to run before LoadExtractor raises the level, because the new-level pop-up prints
    // Level() + 1: buying the third machine, with Level() still 2, shows 3. A purchase beyond the
    // end of newWorkers has no showcase.
    if (NewWorkerScene* showcase = newWorkerScene.Get())
        if (index < static_cast<int>(newWorkers.size()))
            showcase->SetNewLevelScene(newWorkers[static_cast<size_t>(index)]);
    LoadExtractor(bought);
}

void ExtractorsController::InvokeOnExtractorProduced(Extractor& extractor) { OnExtractorProduced.Invoke(extractor); }
