#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace Engine
{
    class PhysicsWorld;
    namespace PhysicsDetail
    {
        struct JointBullet;
        struct JointEnds;
    }

    // Links the Rigidbody on this object to connectedBody (or to the world when none) at anchor,
    // a point in this object's local space. The link is made where both bodies stand when it is
    // created; until both bodies exist the joint waits.
    class Joint : public Component
    {
    public:
        Joint();
        ~Joint() override;

        Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
        void SetConnectedBody(Rigidbody* value);
        const glm::vec3& Anchor() const { return anchor; }
        void SetAnchor(const glm::vec3& value);
        bool EnableCollision() const { return enableCollision; }
        bool IsConnected() const;

        void OnEnable() override;
        void OnDisable() override;

    protected:
        template <class T>
        static void ReflectJoint(TypeBuilder<T>& type)
        {
            type.Field("connectedBody", &Joint::connectedBody)
                .Field("anchor", &Joint::anchor)
                .Field("enableCollision", &Joint::enableCollision);
        }

        // How the constraint's frame sits in this object's space (its axes from the joint's axes).
        virtual glm::quat FrameRotation() const = 0;
        // Links the two ends into into.Constraint (frameA in this body's space, frameB in the
        // other's or the world's); leaves it empty when it cannot.
        virtual void CreateConstraint(const PhysicsDetail::JointEnds& ends, PhysicsDetail::JointBullet& into) const = 0;
        // Rebuilds the link after a field changed at run time.
        void Reconnect();

        Ref<Rigidbody> connectedBody;
        glm::vec3 anchor{0.0f};
        bool enableCollision = false;

    private:
        friend class PhysicsWorld;
        friend class Rigidbody;

        std::unique_ptr<PhysicsDetail::JointBullet> bullet;
        Rigidbody* ownBody = nullptr;
        Rigidbody* otherBody = nullptr;
        PhysicsWorld* physics = nullptr;
        bool wantsBody = false;  // had a connected body when added: never falls back to the world
    };
}
