/*
 * A capsule collider that stores unscaled dimensions and rebuilds its shape when a setter changes
 * one.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
    // Height is end to end, caps included; direction 0, 1, 2 = along X, Y, Z.
    class CapsuleCollider : public Collider
    {
    public:
        float Radius() const { return radius; }
        void SetRadius(float value);
        float Height() const { return height; }
        void SetHeight(float value);
        int Direction() const { return direction; }
        void SetDirection(int value);

        // Fields are bound to the members, not the setters, and nothing here limits their range;
        // CreateShape refuses bad values.
        static void Reflect(TypeBuilder<CapsuleCollider>& type)
        {
            ReflectCollider(type);
            type.Field("radius", &CapsuleCollider::radius)
                .Field("height", &CapsuleCollider::height)
                .Field("direction", &CapsuleCollider::direction);
        }

    protected:
        void CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const override;

    private:
        // At a scale of 1 the defaults give a capsule along Y with 1 unit of cylinder between its
        // caps.
        float radius = 0.5f;
        float height = 2.0f;
        int direction = 1;
    };
}
