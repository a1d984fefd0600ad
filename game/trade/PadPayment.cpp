#include "game/trade/PadPayment.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/services/Taptic.h"
#include "game/upgrades/UpgradeButton.h"

#include <cmath>

int PadPayment::PaymentStep(float percent, int price, int coins)
{
    int step = static_cast<int>(std::ceil(percent * static_cast<float>(price)));
    if (step > price || step > coins)
        step = 1;
    return step;
}

void PadPayment::Offer(StoredValue<int>* price, int fullPrice)
{
    if (price == nullptr)
    {
        ShowPrice(fullPrice);
        return;
    }
    if (price->Value() < 0)
        Engine::Log::Warning("Pay pad - stored remaining price " + std::to_string(price->Value()) + " is negative; the full price " +
                             std::to_string(fullPrice) + " is asked again");
    if (price->Value() <= 0)
        price->SetValue(fullPrice);
    ShowPrice(price->Value());
}

void PadPayment::ShowPrice(int price)
{
    DelayedTrigger* trigger = pad.Get();
    if (Engine::Text* text = trigger != nullptr ? trigger->Text() : nullptr)
        text->SetText(FormatFirst(textFormat, std::to_string(price)));
}

std::string PadPayment::Label() const
{
    DelayedTrigger* trigger = pad.Get();
    Engine::Text* text = trigger != nullptr ? trigger->Text() : nullptr;
    return text != nullptr ? text->GetText() : std::string();
}

PadPayment::Outcome PadPayment::Begin(StoredValue<int>& price, StoredValue<int>& coins)
{
    if (coins.Value() <= 0 || price.Value() <= 0)
        Taptic::Warning();
    else
    {
        if (Engine::ParticleSystem* particle = moneyParticle.Get())
            particle->Play();
        Taptic::Light();
    }
    paying = true;
    return Step(price, coins);
}

PadPayment::Outcome PadPayment::Step(StoredValue<int>& price, StoredValue<int>& coins)
{
    if (!paying)
        return Outcome::Stopped;
    if (coins.Value() <= 0 || price.Value() <= 0)
        return Finish(price);
    const int step = PaymentStep(paymentPercent, price.Value(), coins.Value());
    price.SetValue(price.Value() - step);
    coins.SetValue(coins.Value() - step);
    ShowPrice(price.Value());
    // The last coin and the purchase belong together: no frame may end between them.
    if (price.Value() <= 0)
        return Finish(price);
    return Outcome::Paying;
}

void PadPayment::Stop()
{
    paying = false;
    StopParticle();
}

PadPayment::Outcome PadPayment::Finish(const StoredValue<int>& price)
{
    paying = false;
    StopParticle();
    return price.Value() <= 0 ? Outcome::Paid : Outcome::Stopped;
}

void PadPayment::StopParticle()
{
    if (Engine::ParticleSystem* particle = moneyParticle.Get())
        particle->Stop();
}
