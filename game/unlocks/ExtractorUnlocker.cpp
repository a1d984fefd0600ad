#include "game/unlocks/ExtractorUnlocker.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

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

void ExtractorUnlocker::Init(glm::vec3 position, int fullPrice)
{
    SaveLoadData* data = SLS::Data();
    payment.Offer(data != nullptr ? &data->UpgradeData.CurrentExtractorPrice : nullptr, fullPrice);
    GetTransform().SetPosition(position);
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

void ExtractorUnlocker::OnPlayerEnter(Engine::Collider&)
{
    // A second entry while paying (another counted collider) pays nothing extra.
    if (payment.IsPaying())
        return;
    if (SaveLoadData* data = SLS::Data())
        Settle(payment.Begin(data->UpgradeData.CurrentExtractorPrice, data->Game.Coins));
}

void ExtractorUnlocker::OnPlayerExit(Engine::Collider&) { payment.Stop(); }

void ExtractorUnlocker::FixedUpdate()
{
    if (!payment.IsPaying())
        return;
    SaveLoadData* data = SLS::Data();
    if (data == nullptr)
    {
        payment.Stop();
        return;
    }
    Settle(payment.Step(data->UpgradeData.CurrentExtractorPrice, data->Game.Coins));
}

void ExtractorUnlocker::Settle(PadPayment::Outcome outcome)
{
    if (outcome == PadPayment::Outcome::Paid)
        OnUnlocked.Invoke();
}
