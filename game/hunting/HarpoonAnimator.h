#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/hunting/WeaponAnimator.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The harpoon gun: one loaded shell at a time, shells flying to a zombie's bone with their rope,
// and the bounce of a shell off a zombie too strong to catch.
class HarpoonAnimator : public WeaponAnimator
{
public:
    Engine::Transform* RopeAnchor() const override;
    void Reload() override;
    void InstantReload() override;
    // The shell flies to target (a bone) and rides on it; onHit gets the shell's rope on arrival.
    void PlayShot(Engine::Transform* target, HitCallback onHit) override;
    // The shell bounces off target to the ground near where it was fired, then flies back in
    // and is removed with its rope. Nothing is caught.
    void PlayRicochet(Engine::Transform* target);

    Engine::GameObject* ActiveShell() const { return activeShell.Get(); }
    // Takes a spent shell back, switched off under the holder, for the next reload.
    void GiveBackShell(Engine::GameObject& shell);
    size_t SpareShellCount() const { return spareShells.size(); }
    // Where the last ricochet lands.
    glm::vec3 LastRicochetPoint() const { return lastRicochetPoint; }

    static void Reflect(Engine::TypeBuilder<HarpoonAnimator>& type)
    {
        ReflectWeapon(type);
        type.Field("reloadDuration", &HarpoonAnimator::reloadDuration)
            .Field("reloadScaleCurve", &HarpoonAnimator::reloadScaleCurve)
            .Field("reloadPositionCurve", &HarpoonAnimator::reloadPositionCurve)
            .Field("shellPrefab", &HarpoonAnimator::shellPrefab)
            .Field("shellStayPosition", &HarpoonAnimator::shellStayPosition)
            .Field("shellSpawnPosition", &HarpoonAnimator::shellSpawnPosition)
            .Field("shellHolder", &HarpoonAnimator::shellHolder)
            .Field("shotDuration", &HarpoonAnimator::shotDuration)
            .Field("shotCurve", &HarpoonAnimator::shotCurve)
            .Field("onShotFeedback", &HarpoonAnimator::onShotFeedback)
            .Field("ricochetParticle", &HarpoonAnimator::ricochetParticle)
            .Field("ricochetElevation", &HarpoonAnimator::ricochetElevation)
            .Field("ricochetDistance", &HarpoonAnimator::ricochetDistance)
            .Field("ricochetFlyDuration", &HarpoonAnimator::ricochetFlyDuration)
            .Field("ricochetFlyCurve", &HarpoonAnimator::ricochetFlyCurve)
            .Field("ricochetBounceDuration", &HarpoonAnimator::ricochetBounceDuration)
            .Field("ricochetBouncePower", &HarpoonAnimator::ricochetBouncePower)
            .Field("ricochetBounceCurve", &HarpoonAnimator::ricochetBounceCurve)
            .Field("ricochetGroundRotation", &HarpoonAnimator::ricochetGroundRotation)
            .Field("ricochetGroundDuration", &HarpoonAnimator::ricochetGroundDuration)
            .Field("ricochetReturnDuration", &HarpoonAnimator::ricochetReturnDuration)
            .Field("ricochetReturnCurve", &HarpoonAnimator::ricochetReturnCurve);
    }

private:
    Engine::GameObject* SpawnShell();
    void PlayFeedback();

    float reloadDuration = 0.5f;
    Engine::AnimationCurve reloadScaleCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve reloadPositionCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::string shellPrefab;
    Engine::Ref<Engine::GameObject> shellStayPosition;
    Engine::Ref<Engine::GameObject> shellSpawnPosition;
    Engine::Ref<Engine::GameObject> shellHolder;
    float shotDuration = 0.25f;
    Engine::AnimationCurve shotCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::FeedbackPlayer> onShotFeedback;
    std::string ricochetParticle;
    float ricochetElevation = 0.5f;
    float ricochetDistance = 5.0f;
    float ricochetFlyDuration = 0.25f;
    Engine::AnimationCurve ricochetFlyCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float ricochetBounceDuration = 1.0f;
    float ricochetBouncePower = 1.0f;
    Engine::AnimationCurve ricochetBounceCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 ricochetGroundRotation{45.0f, 45.0f, 45.0f};
    float ricochetGroundDuration = 0.5f;
    float ricochetReturnDuration = 0.25f;
    Engine::AnimationCurve ricochetReturnCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    Engine::Ref<Engine::GameObject> activeShell;
    std::vector<Engine::Ref<Engine::GameObject>> spareShells;
    // Ids a new shell takes; a reused one skips them, so objects made later keep the ids they
    // would have had. A reused shell gets back the template's scale.
    int32_t idsPerShell = 0;
    glm::vec3 shellScale{1.0f};
    glm::vec3 lastRicochetPoint{0.0f};
};
