#pragma once

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/save/StoredValue.h"
#include "game/core/triggers/DelayedTrigger.h"

#include <string>

// The payment of a pay pad (the next machine's, a worker's hire). While the player stands on the
// pad, coins flow from the stored coins into the stored remaining price a step at a time: the
// pad's share of what remains, rounded up, or one coin when that is more than the price or the
// coins. What was paid stays paid, across visits and sessions. The pad sets the rhythm (a physics
// step or a frame); the step that pays the last coin says so, and the pad completes the purchase in
// that same step, so one commit of the store holds both the coins and what they bought, or neither.
class PadPayment
{
public:
    enum class Outcome
    {
        Paying,   // more steps to come
        Stopped,  // the coins ran out (or there were none); the price is not paid yet
        Paid,     // the remaining price is 0: the purchase is to be completed now
    };

    // Bound to the scene fields of the pad component that holds it (declared after them, so they
    // outlive it): the trigger whose label shows the remaining price, the money effect, the
    // label's format and the share paid per step. They are read at each use, so values the scene
    // sets after construction count.
    PadPayment(const Engine::Ref<DelayedTrigger>& pad, const Engine::Ref<Engine::ParticleSystem>& moneyParticle,
               const std::string& textFormat, const float& paymentPercent)
        : pad(pad), moneyParticle(moneyParticle), textFormat(textFormat), paymentPercent(paymentPercent)
    {
    }
    PadPayment(const PadPayment&) = delete;
    PadPayment& operator=(const PadPayment&) = delete;

    // Offers a purchase for fullPrice: a remaining price not set yet (the stored 0) becomes the
    // full price, and the label shows what remains. Null price: nothing is stored, the full price
    // shows.
    void Offer(StoredValue<int>* price, int fullPrice);
    void ShowPrice(int price);
    std::string Label() const;

    // The player has stood on the pad for its delay: a warning tick when there is nothing to pay
    // with or for, otherwise the money effect and a light tick; then the first step at once.
    Outcome Begin(StoredValue<int>& price, StoredValue<int>& coins);
    // One step of a running payment.
    Outcome Step(StoredValue<int>& price, StoredValue<int>& coins);
    // The player has stepped off: the payment stops where it is.
    void Stop();
    bool IsPaying() const { return paying; }

    // One step's payment for a remaining price and the coins at hand.
    static int PaymentStep(float paymentPercent, int price, int coins);

private:
    Outcome Finish(const StoredValue<int>& price);
    void StopParticle();

    const Engine::Ref<DelayedTrigger>& pad;
    const Engine::Ref<Engine::ParticleSystem>& moneyParticle;
    const std::string& textFormat;
    const float& paymentPercent;
    bool paying = false;
};
