#include "game/unlocks/ExtractorUnlocker.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/Taptic.h"
#include "game/upgrades/UpgradeButton.h"

#include <cmath>

void ExtractorUnlocker::Reflect(Engine::TypeBuilder<ExtractorUnlocker>& type)
{
    type.Field("unlockTrigger", &ExtractorUnlocker::unlockTrigger)
        .Field("unlockerShowHideDuration", &ExtractorUnlocker::unlockerShowHideDuration)
        .Field("unlockerShowCurve", &ExtractorUnlocker::unlockerShowCurve)
        .Field("unlockerHideCurve", &ExtractorUnlocker::unlockerHideCurve)
        .Field("textFormat", &ExtractorUnlocker::textFormat)
        .Field("paymentPercent", &ExtractorUnlocker::paymentPercent)
        .Field("moneyParticle", &ExtractorUnlocker::moneyParticle);
}

void ExtractorUnlocker::Start()
{
    if (DelayedTrigger* pad = unlockTrigger.Get())
    {
        enterSubscription = Engine::Subscription(pad->OnTriggerEnterE, [this](Engine::Collider& col) { OnPlayerEnter(col); });
        exitSubscription = Engine::Subscription(pad->OnTriggerExitE, [this](Engine::Collider& col) { OnPlayerExit(col); });
    }
}

void ExtractorUnlocker::OnDestroy()
{
    enterSubscription.Release();
    exitSubscription.Release();
}

int ExtractorUnlocker::PaymentStep(float percent, int price, int coins)
{
    int step = static_cast<int>(std::ceil(percent * static_cast<float>(price)));
    if (step > price || step > coins)
        step = 1;
    return step;
}

std::string ExtractorUnlocker::Label() const
{
    DelayedTrigger* pad = unlockTrigger.Get();
    Engine::Text* text = pad != nullptr ? pad->Text() : nullptr;
    return text != nullptr ? text->GetText() : std::string();
}

void ExtractorUnlocker::SetLabel(int price)
{
    DelayedTrigger* pad = unlockTrigger.Get();
    if (Engine::Text* text = pad != nullptr ? pad->Text() : nullptr)
        text->SetText(FormatFirst(textFormat, std::to_string(price)));
}

void ExtractorUnlocker::Init(glm::vec3 position)
{
    GetTransform().SetPosition(position);
    SaveLoadData* data = SLS::Data();
    SetLabel(data != nullptr ? data->UpgradeData.CurrentExtractorPrice.Value() : 0);
    Show();
}

void ExtractorUnlocker::CompleteAnimation()
{
    if (scaleTween && scaleTween->IsActive())
        scaleTween->Kill(true);
    scaleTween.reset();
}

void ExtractorUnlocker::Show()
{
    CompleteAnimation();
    Engine::Ref<ExtractorUnlocker> self(this);
    scaleTween = Engine::Tweens::Scale(GetTransform(), 1.0f, unlockerShowHideDuration);
    scaleTween->SetEase(unlockerShowCurve);
    scaleTween->SetDelay(unlockerShowHideDuration);
    scaleTween->OnComplete(
        [self]
        {
            if (ExtractorUnlocker* live = self.Get())
                if (DelayedTrigger* pad = live->unlockTrigger.Get())
                    pad->SetInteractable(true);
        });
}

void ExtractorUnlocker::Hide()
{
    if (DelayedTrigger* pad = unlockTrigger.Get())
        pad->SetInteractable(false);
    CompleteAnimation();
    scaleTween = Engine::Tweens::Scale(GetTransform(), 0.0f, unlockerShowHideDuration);
    scaleTween->SetEase(unlockerHideCurve);
}

void ExtractorUnlocker::OnPlayerEnter(Engine::Collider&) { BeginPayment(); }

void ExtractorUnlocker::OnPlayerExit(Engine::Collider&)
{
    paying = false;
    if (Engine::ParticleSystem* particle = moneyParticle.Get())
        particle->Stop();
}

void ExtractorUnlocker::BeginPayment()
{
    SaveLoadData* data = SLS::Data();
    if (data == nullptr)
        return;
    const int price = data->UpgradeData.CurrentExtractorPrice.Value();
    const int coins = data->Game.Coins.Value();
    if (coins <= 0 || price <= 0)
        Taptic::Warning();
    else
    {
        if (Engine::ParticleSystem* particle = moneyParticle.Get())
            particle->Play();
        Taptic::Light();
    }
    paying = true;
    PayStep();
}

void ExtractorUnlocker::FixedUpdate()
{
    if (paying)
        PayStep();
}

void ExtractorUnlocker::PayStep()
{
    SaveLoadData* data = SLS::Data();
    if (data == nullptr)
    {
        paying = false;
        return;
    }
    StoredValue<int>& price = data->UpgradeData.CurrentExtractorPrice;
    StoredValue<int>& coins = data->Game.Coins;
    if (coins.Value() <= 0 || price.Value() <= 0)
    {
        EndPayment();
        return;
    }
    const int step = PaymentStep(paymentPercent, price.Value(), coins.Value());
    price.SetValue(price.Value() - step);
    coins.SetValue(coins.Value() - step);
    SetLabel(price.Value());
    // The last coin and the machine belong to one purchase: no frame may end between them.
    if (price.Value() <= 0)
        EndPayment();
}

void ExtractorUnlocker::EndPayment()
{
    paying = false;
    if (Engine::ParticleSystem* particle = moneyParticle.Get())
        particle->Stop();
    SaveLoadData* data = SLS::Data();
    if (data != nullptr && data->UpgradeData.CurrentExtractorPrice.Value() <= 0)
        OnUnlocked.Invoke();
}
