/*
 * Builds a Bullet sphere from the radius and the object's scale, and passes radius changes through
 * Rebuild.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"

#include <cmath>

namespace Engine
{
    void SphereCollider::SetRadius(float value)
    {
        Rebuild([&] { radius = value; });
    }

    void SphereCollider::CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const
    {
        const float scaled = radius * std::max(scale.x, std::max(scale.y, scale.z));
        // Negated so that a NaN product fails as well; isfinite then stops infinity.
        if (!(scaled > 0.0f) || !std::isfinite(scaled))
        {
            *error = "radius must be positive";
            return;
        }
        into.Shape = std::make_unique<btSphereShape>(scaled);
    }
}
