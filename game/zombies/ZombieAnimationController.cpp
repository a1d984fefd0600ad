#include "game/zombies/ZombieAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/flow/LevelContext.h"
#include "game/zombies/TasteDataProvider.h"

void ZombieAnimationController::Start()
{
    UnitAnimationController::Start();
    HashParameters();
}

// A halfRateDistance of zero or less leaves the evaluation interval untouched. With 20, a zombie
// 25 units from the camera gets interval 2 and one at 15 gets 1; without a main camera it counts
// as near.
void ZombieAnimationController::Update()
{
    Engine::Animator* animator = unitAnimator.Get();
    if (animator == nullptr || halfRateDistance <= 0.0f)
        return;
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    bool far = camera != nullptr && glm::distance(camera->GetTransform().Position(), GetTransform().Position()) > halfRateDistance;
    animator->SetEvaluationInterval(far ? 2 : 1);
}

// SwitchRunning and PlayAttack call this too, so they work even before Start has run; the flag
// makes repeat calls cheap.
void ZombieAnimationController::HashParameters()
{
    if (hashed)
        return;
    hashed = true;
    runningId = Engine::Animator::StringToHash("IsRunning");
    hittingId = Engine::Animator::StringToHash("Hit");
}

void ZombieAnimationController::SetRagDoll(std::vector<Engine::Ref<Engine::Rigidbody>> bodies,
                                           std::vector<Engine::Ref<Engine::Collider>> colliders)
{
    ragdollRBs = std::move(bodies);
    ragdollCols = std::move(colliders);
}

void ZombieAnimationController::TurnRagDoll(bool on)
{
    ragDoll = on;
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetEnabled(!on);
    // Animated bones follow the animation and take no part in physics, so they are switched off
    // as well; a physical rag doll switches them on where the animation left them.
    for (size_t i = 0; i < ragdollRBs.size(); ++i)
    {
        // The body list may be longer than the collider list; a body without a partner is still
        // switched.
        if (i < ragdollCols.size())
            if (Engine::Collider* collider = ragdollCols[i].Get())
            {
                // The collider stops being a trigger before it is enabled, so it never goes live
                // as a trigger when the rag doll turns physical.
                collider->SetIsTrigger(!on);
                collider->SetEnabled(on);
            }
        if (Engine::Rigidbody* body = ragdollRBs[i].Get())
        {
            body->SetIsKinematic(!on);
            body->SetEnabled(on);
        }
    }
}

void ZombieAnimationController::SwitchRunning(bool on)
{
    HashParameters();
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetBool(runningId, on);
}

void ZombieAnimationController::PlayAttack()
{
    HashParameters();
    if (Engine::Animator* animator = unitAnimator.Get())
        animator->SetTrigger(hittingId);
}

void ZombieAnimationController::PlayReceiveDamage(glm::vec3 hitDirection)
{
    if (Engine::ParticleSystem* splash = activeSplashParticle.Get())
    {
        Engine::Transform& transform = splash->GetTransform();
        // A near-zero direction gives LookAt nothing to aim at, so the splash then keeps its last
        // orientation.
        if (glm::dot(hitDirection, hitDirection) > 1e-8f)
            transform.LookAt(transform.Position() + hitDirection);
        splash->Play();
    }
    if (Engine::FeedbackPlayer* feedback = onHitFeedback.Get())
        feedback->Play();
}

void ZombieAnimationController::TurnBloodTrail(bool on)
{
    Engine::ParticleSystem* trail = activeTrailParticle.Get();
    if (trail == nullptr)
        return;
    if (on)
        trail->Play();
    else
        trail->Stop();
}

void ZombieAnimationController::SetRagDollLayer(int layer)
{
    for (const auto& held : ragdollCols)
        if (Engine::Collider* collider = held.Get())
            collider->GetGameObject().SetLayer(layer);
}

void ZombieAnimationController::PlayOnExtracted()
{
    if (Engine::FeedbackPlayer* feedback = onExtractedFeedback.Get())
        feedback->Play();
}

void ZombieAnimationController::SetTaste(Taste taste)
{
    int level = -1;
    if (LevelContext* scene = LevelContext::Of(GetWorld()))
        if (::TasteDataProvider* tastes = scene->Tastes())
            level = tastes->GetLevel(taste);
    activeSplashParticle = nullptr;
    activeTrailParticle = nullptr;
    auto keep = [level](std::vector<Engine::Ref<Engine::ParticleSystem>>& list, Engine::Ref<Engine::ParticleSystem>& active)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            Engine::ParticleSystem* system = list[i].Get();
            if (system == nullptr)
                continue;
            bool chosen = static_cast<int>(i) == level;
            system->GetGameObject().SetActive(chosen);
            if (chosen)
                active = Engine::Ref<Engine::ParticleSystem>(system);
        }
    };
    keep(bloodSplashParticles, activeSplashParticle);
    keep(bloodTrailParticles, activeTrailParticle);
}
