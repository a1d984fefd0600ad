#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/save/StoredValue.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/trade/PadPayment.h"

#include <string>

// The hire pad both worker managers share: while the player stands on it, its payment runs one
// step every frame until the stored remaining price is paid off or the coins run out. Stepping off
// stops at once and keeps what was paid.
class AssistantHireManager : public ImprovedBehaviour
{
public:
    void OnDestroy() override;

    bool IsPaying() const;
    int FullPrice() const { return sellerPrice; }
    // The pad's price label as it reads now.
    std::string Label() const { return payment.Label(); }
    DelayedTrigger* PurchaseTrigger() const { return purchaseTrigger.Get(); }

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

    Engine::Ref<Engine::ParticleSystem> moneyParticle;
    int sellerPrice = 0;
    Engine::Ref<DelayedTrigger> purchaseTrigger;
    std::string textFormat = "{0} <sprite=0>";
    float paymentPercent = 0.025f;

    PadPayment payment{purchaseTrigger, moneyParticle, textFormat, paymentPercent};
    Engine::RoutineHandle paymentCoroutine;
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
};
