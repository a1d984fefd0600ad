/*
 * Drives the camera in two independent parts: FixedUpdate eases this object towards
 * currentCameraTarget, while ChangePOV tweens the holder's local offset. Init chooses the player,
 * subscribes to its zone changes and sets the cafe view; later zone changes and OnWeaponShop swap
 * both the target and the offset.
 */
#include "game/player/CameraController.h"

#include "game/core/flow/SceneController.h"

#include "engine/core/Damping.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"
#include "game/player/PlayerController.h"

void CameraController::Start()
{
    // Without a level hub (a bare test scene) the camera starts itself on its scene player.
    if (subscribedTo.Get() == nullptr && SceneController::InstanceOrNull() == nullptr)
        Init(player.Get());
}

void CameraController::Init(SceneController* sceneController)
{
    PlayerController* target = sceneController != nullptr ? sceneController->Player() : nullptr;
    Init(target != nullptr ? target : player.Get());
}

void CameraController::Init(PlayerController* target)
{
    // Released first so that a repeated Init, even with a null player, does not leave the former
    // player's zones moving the camera.
    zoneSubscription.Release();
    subscribedTo = Engine::Ref<PlayerController>(target);
    if (target != nullptr)
        zoneSubscription = Engine::Subscription(target->OnZoneChanged, [this](Zone zone) { OnPlayerZoneChanged(zone); });
    currentCameraTarget = cafePOVTarget;
    ChangePOV(cafePOV.Get());
}

void CameraController::OnDestroy() { zoneSubscription.Release(); }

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
    Engine::Transform& moved = holder->GetTransform();
    // A second change within the blend reverses from wherever the holder is.
    Engine::Tweens::Kill(holder);
    // The view's local values become the holder's local values, so the two need matching parent
    // frames for the shot to line up.
    const Engine::Transform& pov = newPOV->GetTransform();
    Engine::Tweens::LocalMove(moved, pov.LocalPosition(), changePOVDuration)->SetEase(changePOVEase);
    Engine::Tweens::LocalRotate(moved, pov.LocalRotation(), changePOVDuration)->SetEase(changePOVEase);
}

void CameraController::FixedUpdate()
{
    Engine::GameObject* target = currentCameraTarget.Get();
    if (target == nullptr)
        return;
    Engine::Transform& transform = GetTransform();
    const float dt = GetWorld().GetTime().FixedDeltaTime();
    // The velocity persists between steps and is not reset when the target changes, so the camera
    // carries its speed into the new chase instead of stopping first.
    transform.SetPosition(Engine::Damping::SmoothDamp(transform.Position(), target->GetTransform().Position(), velocity, smoothTime, dt));
}
