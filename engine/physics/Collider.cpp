/*
 * Moves a collider in and out of the physics world as it is enabled, disabled, changed or
 * destroyed, with the physics pointer telling whether it is in.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine
{
    Collider::Collider() : bullet(std::make_unique<PhysicsDetail::ColliderBullet>()) {}

    // This body runs before the bullet member is freed, so the world is told to let go first.
    Collider::~Collider()
    {
        if (physics != nullptr)
            physics->RemoveCollider(*this);
    }

    void Collider::OnEnable()
    {
        if (PhysicsWorld* world = PhysicsWorld::Of(*this))
            world->AddCollider(*this);
    }

    void Collider::OnDisable()
    {
        if (physics != nullptr)
            physics->RemoveCollider(*this);
    }

    // The change runs between removal and re-adding, so the old shape is out before its data
    // alters. On a disabled collider it just stores the data.
    void Collider::Rebuild(const std::function<void()>& change)
    {
        PhysicsWorld* world = physics;
        if (world != nullptr)
            world->RemoveCollider(*this);
        change();
        // Also when it was live but out (bad data before): the new data may work.
        if (world == nullptr && IsActiveAndEnabled())
            world = PhysicsWorld::Of(*this);
        if (world != nullptr)
            world->AddCollider(*this);
    }

    void Collider::SetIsTrigger(bool value)
    {
        if (isTrigger == value)
            return;
        Rebuild([&] { isTrigger = value; });
    }

    void Collider::SetCenter(const glm::vec3& value)
    {
        Rebuild([&] { center = value; });
    }
}
