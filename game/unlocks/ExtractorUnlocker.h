#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweener.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/production/IExtractorUnlocker.h"
#include "game/trade/PadPayment.h"

#include <memory>
#include <string>

// The pay pad of the next machine: while the player stands on it, its payment runs one step every
// physics step, until the stored remaining price is paid off or the coins run out.
class ExtractorUnlocker : public Engine::Component, public IExtractorUnlocker
{
public:
    // Raised when the remaining price has reached 0.
    Engine::Event<> OnUnlocked;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void Init(glm::vec3 position, int fullPrice) override;
    void Hide() override;
    Engine::Event<>& UnlockedEvent() override { return OnUnlocked; }
    void Show();

    void OnPlayerEnter(Engine::Collider& col);
    void OnPlayerExit(Engine::Collider& col);

    bool IsPaying() const { return payment.IsPaying(); }
    std::string Label() const { return payment.Label(); }

    static void Reflect(Engine::TypeBuilder<ExtractorUnlocker>& type);

private:
    void Settle(PadPayment::Outcome outcome);
    void CompleteAnimation();

    Engine::Ref<DelayedTrigger> unlockTrigger;
    float unlockerShowHideDuration = 0.5f;
    Engine::AnimationCurve unlockerShowCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve unlockerHideCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::string textFormat = "{0} <sprite=0>";
    float paymentPercent = 0.025f;
    Engine::Ref<Engine::ParticleSystem> moneyParticle;

    PadPayment payment{unlockTrigger, moneyParticle, textFormat, paymentPercent};
    std::shared_ptr<Engine::Tweener> scaleTween;
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
};
