#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace Engine
{
    class Collider;
    class Joint;
    class PhysicsWorld;
    namespace PhysicsDetail
    {
        struct BodyBullet;
    }

    enum class ForceMode : int32_t
    {
        Force = 0,           // mass-scaled, over the step
        Acceleration = 1,    // ignores mass, over the step
        Impulse = 2,         // mass-scaled, at once
        VelocityChange = 3,  // ignores mass, at once
    };

    // A simulated body made of the solid colliders on the same object. Dynamic bodies write their
    // pose to the Transform after each step; kinematic ones follow the Transform and push others.
    class Rigidbody : public Component
    {
    public:
        Rigidbody();
        ~Rigidbody() override;

        float Mass() const { return mass; }
        void SetMass(float value);
        bool IsKinematic() const { return isKinematic; }
        void SetIsKinematic(bool value);
        bool UseGravity() const { return useGravity; }
        void SetUseGravity(bool value);
        // Drag as velocity lost per second, v' = v / (1 + dt * drag) each step.
        float Drag() const { return drag; }
        void SetDrag(float value);
        float AngularDrag() const { return angularDrag; }
        void SetAngularDrag(float value);
        void SetFreezeRotation(bool x, bool y, bool z);
        glm::bvec3 FreezeRotation() const { return glm::bvec3(freezeRotationX, freezeRotationY, freezeRotationZ); }
        // A frozen world axis is left alone by contacts, forces and SetVelocity; only moving the
        // Transform moves the body along it.
        void SetFreezePosition(bool x, bool y, bool z);
        glm::bvec3 FreezePosition() const { return glm::bvec3(freezePositionX, freezePositionY, freezePositionZ); }
        // Sweeps the body's motion each step so a fast body stops at a thin wall instead of
        // passing through it.
        bool ContinuousCollision() const { return continuousCollision; }
        void SetContinuousCollision(bool value);

        glm::vec3 Velocity() const;
        void SetVelocity(const glm::vec3& value);
        // Radians per second.
        glm::vec3 AngularVelocity() const;
        void SetAngularVelocity(const glm::vec3& value);

        void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
        void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

        bool IsSleeping() const;
        void WakeUp();

        bool IsRegistered() const { return physics != nullptr; }
        // The collider behind a contact or hit on this body (index: compound child).
        Collider* PartAt(int index) const;
        const std::vector<Collider*>& Colliders() const { return parts; }

        void Awake() override;
        void OnEnable() override;
        void OnDisable() override;

        static void Reflect(TypeBuilder<Rigidbody>& type)
        {
            type.Field("mass", &Rigidbody::mass)
                .Field("isKinematic", &Rigidbody::isKinematic)
                .Field("useGravity", &Rigidbody::useGravity)
                .Field("drag", &Rigidbody::drag)
                .Field("angularDrag", &Rigidbody::angularDrag)
                .Field("freezeRotationX", &Rigidbody::freezeRotationX)
                .Field("freezeRotationY", &Rigidbody::freezeRotationY)
                .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
                .Field("freezePositionX", &Rigidbody::freezePositionX)
                .Field("freezePositionY", &Rigidbody::freezePositionY)
                .Field("freezePositionZ", &Rigidbody::freezePositionZ)
                .Field("continuousCollision", &Rigidbody::continuousCollision);
        }

    private:
        friend class PhysicsWorld;
        friend class Joint;

        // Pushes mass, damping, gravity and constraints into the Bullet body.
        void ApplyProperties();

        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        bool useGravity = true;
        bool isKinematic = false;
        bool freezeRotationX = false;
        bool freezeRotationY = false;
        bool freezeRotationZ = false;
        bool freezePositionX = false;
        bool freezePositionY = false;
        bool freezePositionZ = false;
        bool continuousCollision = false;

        std::unique_ptr<PhysicsDetail::BodyBullet> bullet;
        std::vector<Collider*> parts;
        std::vector<Joint*> joints;
        PhysicsWorld* physics = nullptr;
        glm::vec3 pendingVelocity{0.0f};
        glm::vec3 pendingAngularVelocity{0.0f};
        glm::vec3 lastPosition{0.0f};
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint32_t lastChange = 0;  // the Transform's ChangeCount when the pose above was read
        int lastLayer = -1;
        int depth = 0;
    };
}
