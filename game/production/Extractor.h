#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/core/types/Taste.h"
#include "game/player/ItemStack.h"
#include "game/production/ExtractorAnimator.h"
#include "game/production/ExtractorUI.h"
#include "game/production/ExtractorUpgradeController.h"
#include "game/production/Product.h"
#include "game/upgrades/ExtractorCapacity.h"
#include "game/upgrades/ExtractorIncome.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

class PlayerController;
class Zombie;
struct ExtractorData;

// A machine of the base that turns zombies of one taste into juice bottles: each zombie rides the
// pipe, waits a moment, is processed for a while (several at once, each on its own timer) and
// becomes one product on the machine's stack, which the player or a seller assistant empties.
class Extractor : public Engine::Component
{
public:
    // Raised once per product, after the zombie count fell and before the product exists.
    Engine::Event<Extractor&> OnProduced;
    // Raised when a pick-up finds the stack empty.
    Engine::Event<Extractor&> OnExtractorEmpty;

    void Init(PlayerController* levelPlayer, ExtractorData& extractorData);
    void Load(ExtractorData& extractorData);
    void OnDestroy() override;

    // Takes a zombie in on this machine; callers test CanAdd first.
    void AddZombie(Zombie* zombie);
    Engine::Routine AddZombieCoroutine(Engine::Ref<Zombie> zombie);
    Engine::Routine Work(Engine::Ref<Zombie> zombie);
    void ProduceJuice(Taste taste);
    // Hands the stack over one product at a time until it is empty.
    Engine::Routine PickUpCoroutine(ItemStack<Product>* targetStack);
    // A seller assistant at the assistant point: the caller awaits the whole pick-up.
    Engine::Routine OnAssistantEnter(ItemStack<Product>* sellerStack);
    void OnPlayerEnter(Engine::Collider& col);
    void OnPlayerExit(Engine::Collider& col);
    void UnLock();
    void Lock();

    Taste ExtractedTaste() const { return extractedTaste; }
    glm::vec3 AssistentInteractionPoint() const;
    int CurrentZombiesInside() const { return currentZombiesInside; }
    int Capacity() const { return capacity; }
    float Income() const { return income; }
    float WorkDuration() const { return workDuration; }
    float WorkDelay() const { return workDelay; }
    // Room for one more zombie, and a pile of bottles not yet at its limit: an unattended machine
    // stops taking zombies instead of piling bottles without end.
    bool CanAdd() const { return currentZombiesInside < capacity && productStack.Count() < maxProducts; }
    bool IsInitialized() const { return initialized; }
    bool IsPickingUp() const;
    ItemStack<Product>& ProductStack() { return productStack; }
    ExtractorAnimator* Animator() const { return extractorAnimator.Get(); }
    ::ExtractorUI* ExtractorUI() const { return extractorUI.Get(); }
    Engine::GameObject* LockableModel() const { return lockableModel.Get(); }
    const std::shared_ptr<const ExtractorCapacity>& CapacityProperty() const { return extractorCapacity; }
    const std::shared_ptr<const ExtractorIncome>& IncomeProperty() const { return extractorIncome; }

    static void Reflect(Engine::TypeBuilder<Extractor>& type);

private:
    void ShowCount();
    void StartPlayerPickUp();

    Engine::Ref<ExtractorAnimator> extractorAnimator;
    Engine::Ref<ExtractorUpgradeController> extractorUpgradeController;
    Engine::Ref<::ExtractorUI> extractorUI;
    Taste extractedTaste = Taste::Green;
    Engine::Ref<Engine::GameObject> spawnPoint;
    float workDelay = 0.5f;
    float workDuration = 5.0f;
    std::string productPrefab;
    Engine::Ref<Engine::GameObject> productSpawn;
    ItemStack<Product> productStack;
    int maxProducts = 30;
    Engine::Ref<DelayedTrigger> interactionTrigger;
    float pickUpInterval = 0.25f;
    Engine::Ref<Engine::GameObject> assistentInteractionPoint;
    Engine::Ref<Engine::GameObject> lockableModel;
    std::shared_ptr<const ExtractorCapacity> extractorCapacity;
    std::shared_ptr<const ExtractorIncome> extractorIncome;

    int capacity = 0;
    float income = 0.0f;
    PlayerController* player = nullptr;
    Engine::RoutineHandle pickUpCoroutine;
    // The player has stood on the pad past its delay and not left: a bottle made now goes to them.
    bool playerOnPad = false;
    int currentZombiesInside = 0;
    bool initialized = false;
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
    Engine::Subscription capacitySubscription;
    Engine::Subscription incomeSubscription;
};
