/*
 * Builds a Bullet box from the size and the object's scale; a new size goes through Rebuild.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"

#include <cmath>

namespace Engine
{
    void BoxCollider::SetSize(const glm::vec3& value)
    {
        Rebuild([&] { size = value; });
    }

    void BoxCollider::CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const
    {
        const glm::vec3 half = size * scale * 0.5f;
        // The negated test refuses NaN as well, and the sum catches an infinite axis.
        if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f) || !std::isfinite(half.x + half.y + half.z))
        {
            *error = "size must be positive on every axis";
            return;
        }
        // Bullet takes half extents here. If the smallest is 0.02, the margin below becomes 0.01.
        auto shape = std::make_unique<btBoxShape>(PhysicsDetail::ToBt(half));
        // Thin boxes: the default margin would round them off.
        shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
        into.Shape = std::move(shape);
    }
}
