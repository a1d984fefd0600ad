#include "game/player/PlayerMovementController.h"

#include "engine/core/World.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/hud/LevelUI.h"
#include "game/player/PlayerAnimationController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

void PlayerMovementController::Init(PlayerAnimationController* animation, std::function<int()> carried)
{
    canMove = true;
    // Without a HUD stick, a joystick set earlier stays in place.
    if (LevelUI* hud = LevelUI::InstanceOrNull(); hud != nullptr && hud->MainJoystick() != nullptr)
        joystick = Engine::Ref<Engine::Joystick>(hud->MainJoystick());
    animationController = Engine::Ref<PlayerAnimationController>(animation);
    carriedZombies = std::move(carried);
    LoadData();
}

void PlayerMovementController::LoadData()
{
    // Released first so that calling LoadData again doesn't leave old handlers behind.
    speedSubscription.Release();
    strengthSubscription.Release();
    forwardSpeed = speedUpgrades != nullptr ? speedUpgrades->GetValue() : 0.0f;
    maxZombiesCarried = strengthUpgrades != nullptr ? strengthUpgrades->GetValue() : 0.0f;
    // A bought level takes effect at the next physics step.
    if (StoredValue<int>* level = speedUpgrades != nullptr ? speedUpgrades->GetLevel() : nullptr)
        speedSubscription = Engine::Subscription(level->OnValueChanged, [this](int) { forwardSpeed = speedUpgrades->GetValue(); });
    if (StoredValue<int>* level = strengthUpgrades != nullptr ? strengthUpgrades->GetLevel() : nullptr)
        strengthSubscription =
            Engine::Subscription(level->OnValueChanged, [this](int) { maxZombiesCarried = strengthUpgrades->GetValue(); });
}

float PlayerMovementController::PowerPercentage() const
{
    // Dragging 2 of at most 4 gives t = 0.5, and with minSpeedPercent 0.5 a factor of 0.75; a load
    // over the limit slows no further.
    float t = maxZombiesCarried > 0.0f ? std::clamp(static_cast<float>(ZombiesCarried()) / maxZombiesCarried, 0.0f, 1.0f) : 0.0f;
    return 1.0f + (minSpeedPercent - 1.0f) * t;
}

void PlayerMovementController::FixedUpdate()
{
    Engine::Rigidbody* body = rb.Get();
    if (body == nullptr)
        return;
    Engine::Joystick* stick = joystick.Get();
    const float h = stick != nullptr ? stick->Horizontal() : 0.0f;
    const float v = stick != nullptr ? stick->Vertical() : 0.0f;
    // The squared tilt is compared with the squared threshold, and it also scales the speed: half
    // tilt gives a quarter of it.
    const float m = h * h + v * v;
    if (canMove && m > minInput * minInput)
    {
        Engine::Transform& transform = GetTransform();
        const float dt = GetWorld().GetTime().FixedDeltaTime();
        body->SetVelocity(transform.Forward() * (m * forwardSpeed * PowerPercentage() * dt) + pendingPush);
        const glm::quat look = glm::quatLookAtLH(glm::normalize(glm::vec3(h, 0.0f, v)), glm::vec3(0.0f, 1.0f, 0.0f));
        // Each step covers a turnEasing share of the remaining turn, so the facing trails the
        // stick; the velocity above used the facing before this turn.
        transform.SetRotation(glm::slerp(transform.Rotation(), look, turnEasing));
    }
    else
    {
        body->SetVelocity(pendingPush);
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    // Cleared on either branch, so a push counts for one step only.
    pendingPush = glm::vec3(0.0f);
}

void PlayerMovementController::LateUpdate()
{
    Engine::Rigidbody* body = rb.Get();
    PlayerAnimationController* animation = animationController.Get();
    if (body == nullptr || animation == nullptr)
        return;
    const glm::vec3 velocity = body->Velocity();
    // The animation receives the squared speed, so its thresholds must be squared too.
    animation->SetWalkAnim(glm::dot(velocity, velocity));
}
