#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletConvert.h"

#include <cmath>

namespace Engine
{
    void SphereCollider::SetRadius(float value)
    {
        Rebuild([&] { radius = value; });
    }

    std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale, std::string* error) const
    {
        const float scaled = radius * std::max(scale.x, std::max(scale.y, scale.z));
        if (!(scaled > 0.0f) || !std::isfinite(scaled))
        {
            *error = "radius must be positive";
            return nullptr;
        }
        return std::make_unique<btSphereShape>(scaled);
    }
}
