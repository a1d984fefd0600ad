#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Engine
{
    class PhysicsWorld;
    class Rigidbody;
    namespace PhysicsDetail
    {
        struct ColliderBullet;
    }

    // Base of the collider shapes. Without a Rigidbody on its object a collider is static; a
    // trigger collider never pushes anything and reports overlaps to ITriggerListener components.
    // The shape takes the object's scale when it is built (on enable or after a field changes).
    class Collider : public Component
    {
    public:
        Collider();
        ~Collider() override;

        bool IsTrigger() const { return isTrigger; }
        void SetIsTrigger(bool value);
        const glm::vec3& Center() const { return center; }
        void SetCenter(const glm::vec3& value);

        // The live Rigidbody this solid collider is part of, if any.
        Rigidbody* AttachedRigidbody() const { return body; }
        // True while the collider takes part in the simulation.
        bool IsRegistered() const { return physics != nullptr; }

        void OnEnable() override;
        void OnDisable() override;

    protected:
        template <class T>
        static void ReflectCollider(TypeBuilder<T>& type)
        {
            type.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
        }

        // Fills in the shape for the given object scale; leaves it empty, with *error set, when the
        // data is unusable.
        virtual void CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const = 0;
        // Applies a change to the shape's data with the collider out of the simulation, then
        // rebuilds it (when it was in).
        void Rebuild(const std::function<void()>& change);

        glm::vec3 center{0.0f};
        bool isTrigger = false;

    private:
        friend class PhysicsWorld;
        friend class Rigidbody;

        std::unique_ptr<PhysicsDetail::ColliderBullet> bullet;
        Rigidbody* body = nullptr;
        PhysicsWorld* physics = nullptr;
        glm::vec3 scaledCenter{0.0f};
        glm::vec3 lastPosition{0.0f};
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint32_t lastChange = 0;  // the Transform's ChangeCount when the pose above was read
        int lastLayer = -1;
    };
}
