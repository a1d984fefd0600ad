#pragma once

// Internal to engine/physics (includes Bullet): exact ray tests against boxes, spheres and
// capsules. Bullet casts a ray at a convex shape iteratively, a few millimetres short at best;
// a fan of hundreds of rays per pass pays for that many times over.

#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail
{
    struct RayShapeHit
    {
        btScalar Fraction = 1;  // along from -> to
        btVector3 Normal{0, 0, 0};
        int Part = 0;  // compound child index, 0 for a plain shape
    };

    // The nearest hit on the object's shape, parts of a compound included. False when the shape
    // or one of its parts is of another kind: then the caller asks Bullet. As in Bullet, a ray
    // that starts inside a shape does not hit it, and only hits nearer than hit.Fraction count.
    bool RayTestPrimitives(const btCollisionObject& object, const btVector3& from, const btVector3& to, bool& found, RayShapeHit& hit);
}
