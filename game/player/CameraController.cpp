#include "game/player/CameraController.h"

#include "engine/core/Damping.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"
#include "game/core/flow/LevelContext.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"

#include <algorithm>

void CameraController::Start()
{
    // Without a level hub (a bare test scene) the camera starts itself on its scene player.
    if (subscribedTo.Get() == nullptr && !LevelContext::HasHub(GetWorld()))
        Init(player.Get());
}

void CameraController::InitForLevel(PlayerController* levelPlayer) { Init(levelPlayer != nullptr ? levelPlayer : player.Get()); }

void CameraController::Init(PlayerController* target)
{
    zoneSubscription.Release();
    respawnSubscription.Release();
    subscribedTo = Engine::Ref<PlayerController>(target);
    if (target != nullptr)
    {
        zoneSubscription = Engine::Subscription(target->OnZoneChanged, [this](Zone zone) { OnPlayerZoneChanged(zone); });
        // A character revived in the base crossed no border: the base view comes back with it.
        if (PlayerHealthController* health = target->HealthController())
            respawnSubscription = Engine::Subscription(health->OnRespawn, [this] { OnPlayerZoneChanged(Zone::Cafe); });
    }
    currentCameraTarget = cafePOVTarget;
    ChangePOV(cafePOV.Get());
}

void CameraController::OnDestroy()
{
    zoneSubscription.Release();
    respawnSubscription.Release();
}

void CameraController::OnPlayerZoneChanged(Zone zone)
{
    // Any other zone keeps the current view.
    if (zone == Zone::Hunt)
        ChangePOV(huntPOV.Get(), huntPOVTarget.Get());
    else if (zone == Zone::Cafe)
        ChangePOV(cafePOV.Get(), cafePOVTarget.Get());
}

void CameraController::OnWeaponShop() { ChangePOV(shopPOV.Get(), shopPOVTarget.Get()); }

void CameraController::ChangePOV(Engine::GameObject* newPOV, Engine::GameObject* newTarget)
{
    // The follow target switches at once; the offset blends.
    currentCameraTarget = Engine::Ref<Engine::GameObject>(newTarget);
    // The target has already changed by now, so it switches even when a missing holder or view
    // makes this call return early.
    ChangePOV(newPOV);
}

void CameraController::ChangePOV(Engine::GameObject* newPOV)
{
    Engine::GameObject* holder = cameraHolder.Get();
    if (holder == nullptr || newPOV == nullptr)
        return;
    currentPOV = Engine::Ref<Engine::GameObject>(newPOV);
    Engine::Transform& moved = holder->GetTransform();
    // A second change within the blend reverses from wherever the holder is.
    Engine::Tweens::Kill(holder);
    const Engine::Transform& pov = newPOV->GetTransform();
    Engine::Tweens::LocalMove(moved, pov.LocalPosition(), changePOVDuration)->SetEase(changePOVEase);
    Engine::Tweens::LocalRotate(moved, pov.LocalRotation(), changePOVDuration)->SetEase(changePOVEase);
}

void CameraController::FixedUpdate()
{
    if (currentCameraTarget.Get() == nullptr)
        return;
    Engine::Transform& transform = GetTransform();
    const float dt = GetWorld().GetTime().FixedDeltaTime();
    transform.SetPosition(Engine::Damping::SmoothDamp(transform.Position(), FollowPoint(), velocity, smoothTime, dt));
}

glm::vec3 CameraController::FollowPoint() const
{
    Engine::GameObject* target = currentCameraTarget.Get();
    if (target == nullptr)
        return GetTransform().Position();
    glm::vec3 point = target->GetTransform().Position();
    const bool bounded = cafeRestMin.x <= cafeRestMax.x && cafeRestMin.z <= cafeRestMax.z;
    if (bounded && currentPOV.Get() != nullptr && currentPOV.Get() == cafePOV.Get())
    {
        const glm::vec3 rest = 0.5f * (cafeRestMin + cafeRestMax);
        point.x = rest.x + point.x - std::clamp(point.x, cafeRestMin.x, cafeRestMax.x);
        point.z = rest.z + point.z - std::clamp(point.z, cafeRestMin.z, cafeRestMax.z);
    }
    return point;
}
