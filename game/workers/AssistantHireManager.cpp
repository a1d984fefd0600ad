#include "game/workers/AssistantHireManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

bool AssistantHireManager::IsPaying() const { return GetWorld().Routines().IsRunning(paymentCoroutine); }

void AssistantHireManager::OfferHire()
{
    payment.Offer(RemainingPrice(), sellerPrice);
    DelayedTrigger* pad = purchaseTrigger.Get();
    if (pad == nullptr)
    {
        Engine::Log::Error("AssistantHireManager - no purchase pad is set, the worker cannot be hired", this);
        return;
    }
    pad->GetGameObject().SetActive(true);
    enterSubscription = Engine::Subscription(pad->OnTriggerEnterE, [this](Engine::Collider& col) { OnPadEnter(col); });
    exitSubscription = Engine::Subscription(pad->OnTriggerExitE, [this](Engine::Collider& col) { OnPadExit(col); });
}

void AssistantHireManager::ClosePad()
{
    // Released before the pad is hidden, so events caused by hiding it do not come back here.
    enterSubscription.Release();
    exitSubscription.Release();
    StopPayment();
    if (DelayedTrigger* pad = purchaseTrigger.Get())
        pad->GetGameObject().SetActive(false);
}

void AssistantHireManager::OnDestroy()
{
    enterSubscription.Release();
    exitSubscription.Release();
}

void AssistantHireManager::OnPadEnter(Engine::Collider&)
{
    if (IsPaying())
        return;
    paymentCoroutine = StartRoutine(PaymentCoroutine());
}

void AssistantHireManager::OnPadExit(Engine::Collider&) { StopPayment(); }

void AssistantHireManager::StopPayment()
{
    if (paymentCoroutine.IsValid())
        StopRoutine(paymentCoroutine);
    paymentCoroutine = {};
    payment.Stop();
}

Engine::Routine AssistantHireManager::PaymentCoroutine()
{
    SaveLoadData* data = SLS::Data();
    StoredValue<int>* price = RemainingPrice();
    if (data == nullptr || price == nullptr)
        co_return;
    PadPayment::Outcome outcome = payment.Begin(*price, data->Game.Coins);
    while (outcome == PadPayment::Outcome::Paying)
    {
        co_await Engine::WaitFrame{};
        outcome = payment.Step(*price, data->Game.Coins);
    }
    paymentCoroutine = {};
    // Hired in the step of the last coin: no frame ends between them.
    if (outcome == PadPayment::Outcome::Paid)
        OnAssistantHired();
}
