/*
 * Keeps a joint's membership of the physics world in step with its enabled state, its lifetime and
 * its settings, so that a change to a setting while it is in a world rebuilds the constraint.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine
{
    Joint::Joint() : bullet(std::make_unique<PhysicsDetail::JointBullet>()) {}

    bool Joint::IsConnected() const { return bullet->Constraint != nullptr; }

    Joint::~Joint()
    {
        if (physics != nullptr)
            physics->RemoveJoint(*this);
    }

    void Joint::OnEnable()
    {
        if (PhysicsWorld* world = PhysicsWorld::Of(*this))
            world->AddJoint(*this);
    }

    void Joint::OnDisable()
    {
        if (physics != nullptr)
            physics->RemoveJoint(*this);
    }

    void Joint::Reconnect()
    {
        if (physics == nullptr)
            return;
        // Kept in a local so that the joint returns to the same world whatever RemoveJoint does to
        // the member.
        PhysicsWorld* world = physics;
        world->RemoveJoint(*this);
        world->AddJoint(*this);
    }

    void Joint::SetConnectedBody(Rigidbody* value)
    {
        connectedBody = value;
        Reconnect();
    }

    void Joint::SetAnchor(const glm::vec3& value)
    {
        anchor = value;
        Reconnect();
    }
}
