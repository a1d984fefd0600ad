#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/save/StoredValue.h"
#include "game/core/triggers/DelayedTrigger.h"

#include <string>

// The hire pad both worker managers share: while the player stands on it, coins flow into the
// stored remaining price once per frame (a share of what remains, at least one coin) until it is
// paid off or the coins run out. Stepping off stops at once and keeps what was paid.
class AssistantHireManager : public ImprovedBehaviour
{
public:
    void OnDestroy() override;

    bool IsPaying() const;
    int FullPrice() const { return sellerPrice; }
    // The pad's price label as it reads now.
    std::string Label() const;
    DelayedTrigger* PurchaseTrigger() const { return purchaseTrigger.Get(); }
    // One frame's payment for a remaining price and the coins at hand.
    static int PaymentStep(float paymentPercent, int price, int coins);

    template <class T>
    static void ReflectHire(Engine::TypeBuilder<T>& type)
    {
        type.Field("moneyParticle", &AssistantHireManager::moneyParticle)
            .Field("sellerPrice", &AssistantHireManager::sellerPrice)
            .Field("purchaseTrigger", &AssistantHireManager::purchaseTrigger)
            .Field("textFormat", &AssistantHireManager::textFormat)
            .Field("paymentPercent", &AssistantHireManager::paymentPercent);
    }

protected:
    explicit AssistantHireManager(int defaultPrice) : sellerPrice(defaultPrice) {}

    // The stored remaining price of this hire; null without save data.
    virtual StoredValue<int>* RemainingPrice() const = 0;
    virtual void OnAssistantHired() = 0;

    // Shows the pad with the remaining price (the full one when none is stored yet) and listens to it.
    void OfferHire();
    void ClosePad();

private:
    void OnPadEnter(Engine::Collider& col);
    void OnPadExit(Engine::Collider& col);
    Engine::Routine PaymentCoroutine();
    void StopPayment();
    void SetLabel(int price);

    Engine::Ref<Engine::ParticleSystem> moneyParticle;
    int sellerPrice = 0;
    Engine::Ref<DelayedTrigger> purchaseTrigger;
    std::string textFormat = "{0} <sprite=0>";
    float paymentPercent = 0.025f;

    Engine::RoutineHandle paymentCoroutine;
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
};
