#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/foundation/ImprovedBehaviour.h"

#include <string>
#include <vector>

class Extractor;
class IExtractorUnlocker;
class NewWorkerScene;
class PlayerController;
struct ExtractorData;

// Owns the level's machines in unlock order and the progression through them: loads the bought
// ones, places the one pay pad at the next machine with its price, and buys it when paid.
// Its Level (machines bought) is what sell points, customers and hunters follow.
class ExtractorsController : public ImprovedBehaviour, public IExtractorsLevel
{
public:
    // Raised with the machine that is about to hand out a product (any unlocked one).
    Engine::Event<Extractor&> OnExtractorProduced;
    // Raised with the new Level after each machine comes into play, at load and at purchase.
    Engine::Event<int> OnLevelUp;

    // levelPlayer: the character the machines serve (none in a level without one).
    void Init(PlayerController* levelPlayer);
    void OnDestroy() override;

    int Level() const override { return static_cast<int>(unlockedExtractors.size()); }
    Engine::Event<int>& LevelUpEvent() override { return OnLevelUp; }
    const std::vector<Engine::Ref<Extractor>>& Extractors() const { return extractors; }
    // The machine at index in unlock order, or null.
    Extractor* GetExtractor(int index) const;
    int PriceOf(int index) const;
    bool IsInitialized() const { return initialized; }

    // Runs when the pad reports the price paid off.
    void UnlockExtractor();

    static void Reflect(Engine::TypeBuilder<ExtractorsController>& type);

private:
    void LoadData();
    void LoadExtractor(ExtractorData& data);
    void UpdateUnlocker();
    void InvokeOnExtractorProduced(Extractor& extractor);
    IExtractorUnlocker* Unlocker() const;

    std::vector<Engine::Ref<Extractor>> extractors;
    // The pad's object; its component that is the pay pad is found at run time.
    Engine::Ref<Engine::GameObject> extractorUnlocker;
    std::vector<Engine::Ref<Engine::GameObject>> unlockerPositions;
    std::vector<int> prices;
    Engine::Ref<NewWorkerScene> newWorkerScene;
    std::vector<std::string> newWorkers;  // model templates (prefab files), one per purchase

    std::vector<Engine::Ref<Extractor>> unlockedExtractors;
    std::vector<Engine::Subscription> producedSubscriptions;
    Engine::Subscription unlockedSubscription;
    Engine::Ref<PlayerController> player;
    bool initialized = false;
};
