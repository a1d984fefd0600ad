#include "game/hunting/Net.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/flow/LevelContext.h"
#include "game/core/units/IPlayerUnit.h"

#include <glm/gtc/quaternion.hpp>

void Net::Awake()
{
    // The physicsOn field starts as true, so this call brings the flag, the body and the collider
    // into one state: kinematic, with no collisions.
    TurnPhysics(false);
    SetBlendShapeWeight(shapeWeight);
}

Engine::Transform* Net::ItemsHolder() const
{
    Engine::GameObject* holder = itemsHolder.Get();
    return holder != nullptr ? &holder->GetTransform() : &GetTransform();
}

void Net::TurnPhysics(bool on)
{
    physicsOn = on;
    if (Engine::Rigidbody* body = rb.Get())
        body->SetIsKinematic(!on);
    if (Engine::Collider* collider = col.Get())
        collider->SetEnabled(on);
}

void Net::SetBlendShapeWeight(float weight)
{
    shapeWeight = weight;
    // Weight 50 gives a mix of 0.5, so with the default scales the height is halfway from 0.25 to
    // 0.9, which is 0.575. Weights outside 0 to 100 are clamped here, though shapeWeight keeps the
    // raw value.
    if (Engine::GameObject* mesh = meshRenderer.Get())
        mesh->GetTransform().SetLocalScale(glm::mix(openShapeScale, closedShapeScale, glm::clamp(weight / 100.0f, 0.0f, 1.0f)));
}

void Net::AddItem(Engine::Transform* item)
{
    if (item == nullptr || itemsAdded >= Capacity())
        return;
    Engine::GameObject* place = itemPositions[static_cast<size_t>(itemsAdded)].Get();
    // Counted before the place is checked: an empty reference still uses up its slot, and its item
    // is parented but not moved.
    ++itemsAdded;
    // LateUpdate corrects the holder only once there are items, so the first item needs the
    // correction made here, before it is parented.
    KeepHolderScale();
    item->SetParent(ItemsHolder(), true);
    if (place == nullptr)
        return;
    const Engine::Transform& spot = place->GetTransform();
    Engine::Tweens::LocalMove(*item, spot.LocalPosition(), moveDuration)->SetEase(moveEase);
    Engine::Tweens::LocalRotate(*item, spot.LocalEulerAngles(), moveDuration, Engine::RotateMode::Shortest)->SetEase(moveEase);
}

glm::quat Net::AwayRotation() const
{
    Engine::GameObject* from = lookAt.Get();
    if (from == nullptr)
        return GetTransform().Rotation();
    glm::vec3 away = GetTransform().Position() - from->GetTransform().Position();
    away.y = 0.0f;
    // Below 1e-8 squared, the two are within 0.0001 of each other on the ground plane and there is
    // no direction to normalize, so the current rotation stays.
    if (glm::dot(away, away) < 1e-8f)
        return GetTransform().Rotation();
    return glm::quatLookAtLH(glm::normalize(away), glm::vec3(0.0f, 1.0f, 0.0f));
}

void Net::LookAtCoroutine(Engine::Transform* lookAtTransform)
{
    if (LevelContext* level = LevelContext::Of(GetWorld()))
        if (IPlayerUnit* player = level->PlayerUnit())
            zoneSubscription = Engine::Subscription(player->ZoneChangedEvent(), [this](Zone zone) { OnPlayerZoneChanged(zone); });
    lookAt = Engine::Ref<Engine::GameObject>(lookAtTransform != nullptr ? &lookAtTransform->GetGameObject() : nullptr);
    facing = lookAt.Get() != nullptr;
    if (facing)
        GetTransform().SetRotation(AwayRotation());
}

void Net::FixedUpdate()
{
    if (!facing || lookAt.Get() == nullptr)
        return;
    Engine::Transform& transform = GetTransform();
    // Each step covers the rotationLerp share of the turn that is left: at 0.2, 80 percent remains
    // after one step and 64 percent after two.
    transform.SetRotation(glm::slerp(transform.Rotation(), AwayRotation(), rotationLerp));
}

void Net::LateUpdate()
{
    if (itemsAdded > 0)
        KeepHolderScale();
}

void Net::KeepHolderScale()
{
    // The net's size follows the net width; the bodies it holds keep their own.
    Engine::GameObject* holder = itemsHolder.Get();
    if (holder == nullptr)
        return;
    const glm::vec3 size = GetTransform().LocalScale();
    // The inverse cancels the net's scale: a net at 0.5 gives the holder 2. While the net is near
    // zero size the holder keeps its last scale, which avoids dividing by almost nothing.
    if (size.x > 0.01f && size.y > 0.01f && size.z > 0.01f)
        holder->GetTransform().SetLocalScale(1.0f / size);
}

void Net::OnPlayerZoneChanged(Zone zone)
{
    if (zone == Zone::Hunt || leaving)
        return;
    // Set before the shrink starts, so further zone changes cannot start a second one.
    leaving = true;
    zoneSubscription.Release();
    Engine::Tweens::Kill(&GetGameObject());
    Engine::Ref<Engine::GameObject> self(&GetGameObject());
    Engine::Tweens::Scale(GetTransform(), 0.0f, shrinkDuration)
        ->SetEase(shrinkEase)
        .OnComplete(
            [self]
            {
                if (Engine::GameObject* live = self.Get())
                    live->GetWorld().Destroy(live);
            });
}

void Net::OnDestroy()
{
    facing = false;
    // The zone handler captures a bare this, so it must be released before the component goes
    // away.
    zoneSubscription.Release();
}
