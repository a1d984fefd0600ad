#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweener.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/production/IExtractorUnlocker.h"

#include <memory>
#include <string>

// The pay pad of the next machine: while the player stands on it, coins flow into the stored
// remaining price a little every physics step (a share of what remains, at least one coin), until
// it is paid off or the coins run out. What was paid stays paid, across visits and sessions.
class ExtractorUnlocker : public Engine::Component, public IExtractorUnlocker
{
public:
    // Raised when the remaining price has reached 0.
    Engine::Event<> OnUnlocked;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void Init(glm::vec3 position) override;
    void Hide() override;
    Engine::Event<>& UnlockedEvent() override { return OnUnlocked; }
    void Show();

    void OnPlayerEnter(Engine::Collider& col);
    void OnPlayerExit(Engine::Collider& col);

    bool IsPaying() const { return paying; }
    std::string Label() const;
    // One step's payment for a remaining price and the coins at hand.
    static int PaymentStep(float paymentPercent, int price, int coins);

    static void Reflect(Engine::TypeBuilder<ExtractorUnlocker>& type);

private:
    void BeginPayment();
    // Pays once if it can; otherwise ends the payment.
    void PayStep();
    void EndPayment();
    void SetLabel(int price);
    void CompleteAnimation();

    Engine::Ref<DelayedTrigger> unlockTrigger;
    float unlockerShowHideDuration = 0.5f;
    Engine::AnimationCurve unlockerShowCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve unlockerHideCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::string textFormat = "{0} <sprite=0>";
    float paymentPercent = 0.025f;
    Engine::Ref<Engine::ParticleSystem> moneyParticle;

    bool paying = false;
    std::shared_ptr<Engine::Tweener> scaleTween;
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
};
