#include "game/workers/AssistantHireManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/Taptic.h"
#include "game/upgrades/UpgradeButton.h"

#include <cmath>

int AssistantHireManager::PaymentStep(float percent, int price, int coins)
{
    int step = static_cast<int>(std::ceil(percent * static_cast<float>(price)));
    if (step > price || step > coins)
        step = 1;
    return step;
}

bool AssistantHireManager::IsPaying() const { return GetWorld().Routines().IsRunning(paymentCoroutine); }

std::string AssistantHireManager::Label() const
{
    DelayedTrigger* pad = purchaseTrigger.Get();
    Engine::Text* text = pad != nullptr ? pad->Text() : nullptr;
    return text != nullptr ? text->GetText() : std::string();
}

void AssistantHireManager::SetLabel(int price)
{
    DelayedTrigger* pad = purchaseTrigger.Get();
    if (Engine::Text* text = pad != nullptr ? pad->Text() : nullptr)
        text->SetText(FormatFirst(textFormat, std::to_string(price)));
}

void AssistantHireManager::OfferHire()
{
    StoredValue<int>* price = RemainingPrice();
    if (price != nullptr && price->Value() == 0)
        price->SetValue(sellerPrice);
    SetLabel(price != nullptr ? price->Value() : sellerPrice);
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
    if (Engine::ParticleSystem* particle = moneyParticle.Get())
        particle->Stop();
}

Engine::Routine AssistantHireManager::PaymentCoroutine()
{
    SaveLoadData* data = SLS::Data();
    StoredValue<int>* price = RemainingPrice();
    if (data == nullptr || price == nullptr)
        co_return;
    StoredValue<int>& coins = data->Game.Coins;
    if (coins.Value() <= 0 || price->Value() <= 0)
        Taptic::Warning();
    else
    {
        if (Engine::ParticleSystem* particle = moneyParticle.Get())
            particle->Play();
        Taptic::Light();
    }
    while (coins.Value() > 0 && price->Value() > 0)
    {
        const int step = PaymentStep(paymentPercent, price->Value(), coins.Value());
        price->SetValue(price->Value() - step);
        coins.SetValue(coins.Value() - step);
        SetLabel(price->Value());
        // The last coin and the hire belong to one purchase: no frame may end between them.
        if (price->Value() <= 0)
            break;
        co_await Engine::WaitFrame{};
    }
    if (Engine::ParticleSystem* particle = moneyParticle.Get())
        particle->Stop();
    paymentCoroutine = {};
    if (price->Value() <= 0)
        OnAssistantHired();
}
