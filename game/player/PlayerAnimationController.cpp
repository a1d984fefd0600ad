/*
 * Turns player actions into animator parameters, blended layer and rig weights, weapon scale and
 * effects. Start has to run first: it looks up the parameter hashes and the upper-body layer that
 * the other methods use, and leaves the weapon at scale 0 with no rig weight. The weapon, rig and
 * layer blends each have their own tween slot, which is cleared before a new blend starts, so
 * quick on and off calls do not compete.
 */
#include "game/player/PlayerAnimationController.h"

#include "engine/tween/Tweens.h"
#include "game/visuals/CameraShaker.h"

namespace
{
    // Takes the slot by reference and empties it, so it can be called on an empty or finished
    // tween.
    void KillTween(std::shared_ptr<Engine::Tweener>& tween)
    {
        if (tween != nullptr && tween->IsActive())
            tween->Kill();
        tween.reset();
    }
}

void PlayerAnimationController::Start()
{
    UnitAnimationController::Start();
    crouchId = Engine::Animator::StringToHash("IsCrouching");
    spawnId = Engine::Animator::StringToHash("Spawn");
    deathId = Engine::Animator::StringToHash("Death");
    holdingProductsId = Engine::Animator::StringToHash("IsHoldingProducts");
    holdingWeaponId = Engine::Animator::StringToHash("IsHoldingWeapon");
    shotId = Engine::Animator::StringToHash("Shot");
    if (Engine::Animator* animator = unitAnimator.Get())
        upperBodyLayer = animator->GetLayerIndex("UpperBody");
    // The fallback has to come before the rig weight is zeroed below, or a unit without its own
    // weapon rig would skip that step.
    if (weaponRig.Get() == nullptr)
        weaponRig = unitAnimator;
    // The weapon is hidden by scale alone and stays active; TurnHoldWeapon scales it back to 1.
    if (Engine::GameObject* weapon = weaponHolder.Get())
        weapon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (Engine::Animator* rig = weaponRig.Get())
        rig->SetRigWeight(0.0f);
}

void PlayerAnimationController::TurnHoldItem(bool on)
{
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetBool(holdingProductsId, on);
    TurnHandLayer(on);
}

void PlayerAnimationController::TurnHoldWeapon(bool on)
{
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetBool(holdingWeaponId, on);
    TurnHandLayer(on);
    const float target = on ? 1.0f : 0.0f;
    if (Engine::GameObject* weapon = weaponHolder.Get())
    {
        KillTween(weaponTween);
        weaponTween = Engine::Tweens::Scale(weapon->GetTransform(), glm::vec3(target), showHideDuration);
        weaponTween->SetEase(showHideCurve);
    }
    KillTween(rigTween);
    if (Engine::Animator* rig = weaponRig.Get())
    {
        // The Ref lets the tween outlive the animator: once it is gone, the getter yields 0 and
        // the setter does nothing.
        Engine::Ref<Engine::Animator> held(rig);
        // The blend starts from the current weight, so switching off at 0.4 runs from 0.4 down to
        // 0 without a jump.
        rigTween = Engine::Tweens::To([held] { return held.Get() != nullptr ? held.Get()->RigWeight() : 0.0f; },
                                      [held](float value)
                                      {
                                          if (Engine::Animator* live = held.Get())
                                              live->SetRigWeight(value);
                                      },
                                      target, showHideDuration);
        rigTween->SetEase(showHideCurve);
    }
}

// Items and weapons share this one layer, so its weight follows whichever of the two was switched
// last.
void PlayerAnimationController::TurnHandLayer(bool on)
{
    KillTween(changeLayerTween);
    Engine::Animator* animator = unitAnimator.Get();
    // A negative index means the layer was not found, and there is no weight to blend.
    if (animator == nullptr || upperBodyLayer < 0)
        return;
    Engine::Ref<Engine::Animator> held(animator);
    // Copied to a local so that the closures capture the number and not this controller, which may
    // be destroyed first.
    const int layer = upperBodyLayer;
    changeLayerTween = Engine::Tweens::To([held, layer] { return held.Get() != nullptr ? held.Get()->GetLayerWeight(layer) : 0.0f; },
                                          [held, layer](float value)
                                          {
                                              if (Engine::Animator* live = held.Get())
                                                  live->SetLayerWeight(layer, value);
                                          },
                                          on ? 1.0f : 0.0f, changeLayerDuration);
    changeLayerTween->SetEase(Engine::Ease::InOutCubic);
}

void PlayerAnimationController::TurnCrouch(bool on)
{
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetBool(crouchId, on);
}

void PlayerAnimationController::TurnDustTrail(bool on)
{
    Engine::ParticleSystem* dust = dustTrail.Get();
    if (dust == nullptr)
        return;
    if (on)
        dust->Play();
    else
        dust->Stop();
}

void PlayerAnimationController::PlayShot()
{
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetTrigger(shotId);
}

void PlayerAnimationController::PlayDeath()
{
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetTrigger(deathId);
    // Played even without an animator, since the two references are independent.
    if (Engine::FeedbackPlayer* feedback = onDeathFeedback.Get())
        feedback->Play();
}

void PlayerAnimationController::PlayDamage()
{
    // The shake needs both a preset and a live shaker; the feedback below plays either way.
    if (onDamageCameraShakePreset != nullptr)
        if (CameraShaker* shaker = CameraShaker::Instance())
            shaker->Shake(onDamageCameraShakePreset);
    if (Engine::FeedbackPlayer* feedback = onDamageFeedback.Get())
        feedback->Play();
}

// Sets the trigger alone: crouch, hold flags and weapon scale stay as they were, so the caller
// resets those it needs.
void PlayerAnimationController::OnRespawn()
{
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetTrigger(spawnId);
}
