/*
 * Builds a Bullet capsule along one of three axes from radius, height and object scale. The
 * setters pass values unchecked through Rebuild; CreateShape does the checking and sets no shape
 * on bad data.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"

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

    void CapsuleCollider::CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const
    {
        // Has to come first, because direction indexes scale below.
        if (direction < 0 || direction > 2)
        {
            *error = "direction must be 0, 1 or 2 (X, Y, Z), found " + std::to_string(direction);
            return;
        }
        // The larger scale of the two other axes sets the radius. With direction 1, radius 0.5,
        // height 2 and scale (1, 3, 2), the radius becomes 1, the height 6 and the cylinder
        // between the caps 4.
        const int across0 = (direction + 1) % 3;
        const int across1 = (direction + 2) % 3;
        const float scaledRadius = radius * std::max(scale[across0], scale[across1]);
        const float scaledHeight = height * scale[direction];
        if (!(scaledRadius > 0.0f) || !std::isfinite(scaledRadius) || !std::isfinite(scaledHeight) || scaledHeight < 0.0f)
        {
            *error = "radius must be positive and height not negative";
            return;
        }
        // Height shorter than both caps: a sphere.
        const float cylinder = std::max(0.0f, scaledHeight - 2.0f * scaledRadius);
        switch (direction)
        {
        case 0:
            into.Shape = std::make_unique<btCapsuleShapeX>(scaledRadius, cylinder);
            break;
        case 2:
            into.Shape = std::make_unique<btCapsuleShapeZ>(scaledRadius, cylinder);
            break;
        // Direction 1 ends up here, as Bullet's plain capsule lies along Y.
        default:
            into.Shape = std::make_unique<btCapsuleShape>(scaledRadius, cylinder);
            break;
        }
    }
}
