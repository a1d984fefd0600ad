#pragma once

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/AssetField.h"
#include "engine/tween/EaseField.h"
#include "engine/tween/Tweener.h"
#include "game/core/units/UnitAnimationController.h"
#include "game/visuals/CameraShakePreset.h"

#include <memory>

// The character's poses on top of the walk: holding products or the weapon (an upper-body layer
// blended in), crouching, the shot, death, damage and spawn, and the weapon shown with its rig.
class PlayerAnimationController : public UnitAnimationController
{
public:
    void Start() override;

    void TurnHoldItem(bool on);
    void TurnHoldWeapon(bool on);
    // One blend for both poses: the last call wins.
    void TurnHandLayer(bool on);
    void TurnCrouch(bool on);
    void TurnDustTrail(bool on);
    void PlayShot();
    void PlayDeath();
    void PlayDamage();
    void OnRespawn();

    static void Reflect(Engine::TypeBuilder<PlayerAnimationController>& type)
    {
        ReflectUnitAnimation(type);
        type.Field("changeLayerDuration", &PlayerAnimationController::changeLayerDuration)
            .Field("weaponHolder", &PlayerAnimationController::weaponHolder)
            .Field("showHideDuration", &PlayerAnimationController::showHideDuration)
            .Field("showHideCurve", &PlayerAnimationController::showHideCurve)
            .Field("weaponRig", &PlayerAnimationController::weaponRig)
            .Field("onDamageFeedback", &PlayerAnimationController::onDamageFeedback)
            .Field("onDeathFeedback", &PlayerAnimationController::onDeathFeedback)
            .Field("dustTrail", &PlayerAnimationController::dustTrail)
            .Field("onDamageCameraShakePreset", &PlayerAnimationController::onDamageCameraShakePreset);
    }

private:
    float changeLayerDuration = 0.25f;
    Engine::Ref<Engine::GameObject> weaponHolder;
    float showHideDuration = 0.5f;
    Engine::Ease showHideCurve = Engine::Ease::InOutCubic;
    // The aiming rig's weight lives on this animator (the unit's own when unset).
    Engine::Ref<Engine::Animator> weaponRig;
    Engine::Ref<Engine::FeedbackPlayer> onDamageFeedback;
    Engine::Ref<Engine::FeedbackPlayer> onDeathFeedback;
    Engine::Ref<Engine::ParticleSystem> dustTrail;
    std::shared_ptr<const CameraShakePreset> onDamageCameraShakePreset;

    int crouchId = 0;
    int spawnId = 0;
    int deathId = 0;
    int holdingProductsId = 0;
    int holdingWeaponId = 0;
    int shotId = 0;
    int upperBodyLayer = -1;
    std::shared_ptr<Engine::Tweener> changeLayerTween;
    std::shared_ptr<Engine::Tweener> rigTween;
    std::shared_ptr<Engine::Tweener> weaponTween;
};
