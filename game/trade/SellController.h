#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/types/Taste.h"
#include "game/player/ItemStack.h"
#include "game/production/Product.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

class IExtractorsLevel;
class MoneyStack;
class PlayerController;
class SellPoint;

// The trade counter: a carrier in the delivery zone hands its bottles over one by one, each to
// the sell point of its taste; customers' payments pile up as banknotes on the money stack, and
// the player collects them by standing in the money zone. Sell points open with the extractors.
class SellController : public ImprovedBehaviour
{
public:
    static constexpr float DeliveryInterval = 0.25f;

    // Once per bottle handed over, just before it is taken.
    Engine::Event<> OnDelivered;
    // A bottle placed at its sell point: who carried it in, and its price.
    Engine::Event<Engine::Component*, int> OnProductHandedOver;
    // A sell point whose head customer found no bottle.
    Engine::Event<SellPoint&> OnSellPointEmpty;

    void Init(PlayerController* carrier, IExtractorsLevel* extractors);
    void Load();
    void LoadSellPoint(SellPoint* sellPoint);
    void AddSellPoint(int index);
    void OnPlayerEnter(Engine::Collider& collider);
    // A seller assistant standing at the interaction point hands over its stack; owner is the
    // assistant's component, so the delivery stops if the assistant goes away.
    void OnAssistentEnter(Engine::Component& owner, ItemStack<Product>& assistantStack);
    void SellProducts(Engine::Component& owner, ItemStack<Product>& fromStack);
    ::SellPoint* GetSellPoint(Taste taste) const;
    // Whether some bottle of this stack has a sell point with room for it.
    bool CanTakeAny(const ItemStack<Product>& fromStack) const;
    // The taste of the sell point at index (the taste of extractor index).
    Taste SellTasteAt(int index) const;
    // Pays a price out as banknotes (price / moneyPerBucks, rounded down) appearing at spawn.
    void AddMoney(int price, glm::vec3 spawn);
    void OnPlayerCollectMoney(Engine::Collider& collider);
    void InvokeOnSellPointEmpty(SellPoint& sellPoint);
    void OnDestroy() override;

    glm::vec3 AssistantInteractionPoint() const;
    ::MoneyStack* MoneyStack() const { return moneyStack.Get(); }
    const std::vector<Engine::Ref<SellPoint>>& SellPoints() const { return sellPoints; }
    bool IsTrading(Taste taste) const { return GetSellPoint(taste) != nullptr; }
    int MoneyPerBucks() const { return moneyPerBucks; }
    Trigger* InteractionTrigger() const { return interactionTrigger.Get(); }
    Trigger* MoneyTrigger() const { return moneyTrigger.Get(); }

    static void Reflect(Engine::TypeBuilder<SellController>& type);

private:
    struct Unlocked
    {
        Taste taste;
        Engine::Ref<SellPoint> sellPoint;
        Engine::Subscription empty;
    };

    Engine::Routine SellProductsRoutine(Engine::Ref<Engine::Component> owner, ItemStack<Product>* fromStack);
    // The place in the stack of the topmost bottle whose sell point has room, or -1.
    int NextDeliverable(const ItemStack<Product>& fromStack, bool& reportedUntraded) const;

    std::vector<Engine::Ref<SellPoint>> sellPoints;
    Engine::Ref<Trigger> interactionTrigger;
    Engine::Ref<Trigger> moneyTrigger;
    Engine::Ref<Engine::GameObject> assistentInteractionPoint;
    std::string moneyPrefab;
    Engine::Ref<::MoneyStack> moneyStack;
    int moneyPerBucks = 10;

    Engine::Ref<PlayerController> player;
    // The player stands in the delivery zone: bottles waiting for room go as soon as a sale makes it.
    bool playerInZone = false;
    IExtractorsLevel* extractorsController = nullptr;
    // A handful of tastes: a list beats a map.
    std::vector<Unlocked> unlockedSellPoints;
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
    Engine::Subscription collectSubscription;
    Engine::Subscription levelUpSubscription;
};
