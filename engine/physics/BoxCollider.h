/*
 * A box collider that holds its unscaled size; the scale is applied when the shape is built.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
    class BoxCollider : public Collider
    {
    public:
        const glm::vec3& Size() const { return size; }
        void SetSize(const glm::vec3& value);

        static void Reflect(TypeBuilder<BoxCollider>& type)
        {
            ReflectCollider(type);
            type.Field("size", &BoxCollider::size);
        }

    protected:
        void CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const override;

    private:
        /* Full edge lengths, not half extents: CreateShape halves them after scaling. */
        glm::vec3 size{1.0f};
    };
}
