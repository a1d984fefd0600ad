#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/BulletConvert.h"

#include <cmath>

namespace Engine
{
    void CapsuleCollider::SetRadius(float value)
    {
        Rebuild([&] { radius = value; });
    }

    void CapsuleCollider::SetHeight(float value)
    {
        Rebuild([&] { height = value; });
    }

    void CapsuleCollider::SetDirection(int value)
    {
        Rebuild([&] { direction = value; });
    }

    std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale, std::string* error) const
    {
        if (direction < 0 || direction > 2)
        {
            *error = "direction must be 0, 1 or 2 (X, Y, Z), found " + std::to_string(direction);
            return nullptr;
        }
        const int across0 = (direction + 1) % 3;
        const int across1 = (direction + 2) % 3;
        const float scaledRadius = radius * std::max(scale[across0], scale[across1]);
        const float scaledHeight = height * scale[direction];
        if (!(scaledRadius > 0.0f) || !std::isfinite(scaledRadius) || !std::isfinite(scaledHeight) || scaledHeight < 0.0f)
        {
            *error = "radius must be positive and height not negative";
            return nullptr;
        }
        // Height shorter than both caps: a sphere.
        const float cylinder = std::max(0.0f, scaledHeight - 2.0f * scaledRadius);
        switch (direction)
        {
        case 0:
            return std::make_unique<btCapsuleShapeX>(scaledRadius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(scaledRadius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(scaledRadius, cylinder);
        }
    }
}
