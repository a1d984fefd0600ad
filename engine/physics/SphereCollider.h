/*
 * Sphere-shaped collider with one reflected radius, which SetRadius changes and CreateShape turns
 * into a Bullet shape.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
    // The radius scales with the largest axis of the object's scale.
    class SphereCollider : public Collider
    {
    public:
        float Radius() const { return radius; }
        void SetRadius(float value);

        static void Reflect(TypeBuilder<SphereCollider>& type)
        {
            ReflectCollider(type);
            type.Field("radius", &SphereCollider::radius);
        }

    protected:
        // On failure this sets *error and leaves into.Shape alone, so error must not be null.
        void CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const override;

    private:
        float radius = 0.5f;
    };
}
