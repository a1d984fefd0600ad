#pragma once

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/types/Taste.h"
#include "game/core/units/UnitAnimationController.h"

#include <glm/glm.hpp>

#include <vector>

// A zombie's poses and effects: walk and run, the swipe of a bite, the rag doll it turns into when
// caught, and its blood, whose look follows the zombie's taste level.
class ZombieAnimationController : public UnitAnimationController
{
public:
    void Start() override;
    // Far from the camera the pose is refreshed every other frame.
    void Update() override;

    void TurnRagDoll(bool on);
    bool IsRagDoll() const { return ragDoll; }
    void SwitchRunning(bool on);
    void PlayAttack();
    void PlayReceiveDamage(glm::vec3 hitDirection);
    void TurnBloodTrail(bool on);
    void SetRagDollLayer(int layer);
    void PlayOnExtracted();
    void SetTaste(Taste taste);
    // Bodies and colliders built at run time (the kit model's bones) when the scene lists none.
    void SetRagDoll(std::vector<Engine::Ref<Engine::Rigidbody>> bodies, std::vector<Engine::Ref<Engine::Collider>> colliders);

    const std::vector<Engine::Ref<Engine::Rigidbody>>& RagdollRBs() const { return ragdollRBs; }
    const std::vector<Engine::Ref<Engine::Collider>>& RagdollCols() const { return ragdollCols; }
    Engine::ParticleSystem* ActiveSplashParticle() const { return activeSplashParticle.Get(); }
    Engine::ParticleSystem* ActiveTrailParticle() const { return activeTrailParticle.Get(); }

    static void Reflect(Engine::TypeBuilder<ZombieAnimationController>& type)
    {
        ReflectUnitAnimation(type);
        type.Field("ragdollRBs", &ZombieAnimationController::ragdollRBs)
            .Field("ragdollCols", &ZombieAnimationController::ragdollCols)
            .Field("onExtractedFeedback", &ZombieAnimationController::onExtractedFeedback)
            .Field("onHitFeedback", &ZombieAnimationController::onHitFeedback)
            .Field("bloodSplashParticles", &ZombieAnimationController::bloodSplashParticles)
            .Field("bloodTrailParticles", &ZombieAnimationController::bloodTrailParticles)
            .Field("halfRateDistance", &ZombieAnimationController::halfRateDistance);
    }

private:
    void HashParameters();

    std::vector<Engine::Ref<Engine::Rigidbody>> ragdollRBs;
    std::vector<Engine::Ref<Engine::Collider>> ragdollCols;
    Engine::Ref<Engine::FeedbackPlayer> onExtractedFeedback;
    Engine::Ref<Engine::FeedbackPlayer> onHitFeedback;
    std::vector<Engine::Ref<Engine::ParticleSystem>> bloodSplashParticles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> bloodTrailParticles;
    Engine::Ref<Engine::ParticleSystem> activeSplashParticle;
    Engine::Ref<Engine::ParticleSystem> activeTrailParticle;
    float halfRateDistance = 0.0f;  // 0: always every frame
    int runningId = 0;
    int hittingId = 0;
    bool hashed = false;
    bool ragDoll = false;
};
