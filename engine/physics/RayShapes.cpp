#include "engine/physics/RayShapes.h"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

namespace Engine::PhysicsDetail
{
    namespace
    {
        constexpr btScalar Parallel = btScalar(1e-12);

        bool IsPrimitive(const btCollisionShape& shape)
        {
            const int type = shape.getShapeType();
            return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
        }

        // Entry of o + t d into the sphere of radius r at the origin; false from inside or on a miss.
        bool EnterSphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t)
        {
            const btScalar c = o.length2() - r * r;
            if (c <= 0)
                return false;
            const btScalar a = d.length2();
            const btScalar b = o.dot(d);
            const btScalar disc = b * b - a * c;
            if (a < Parallel || b >= 0 || disc < 0)
                return false;
            t = (-b - std::sqrt(disc)) / a;
            return true;
        }

        bool EnterBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t, btVector3& normal)
        {
            if (btOutcode(o, half) == 0)
                return false;  // from inside (or on the surface)
            t = 1;
            btVector3 inward;
            if (!btRayAabb(o, o + d, -half, half, t, inward))
                return false;
            normal = -inward;  // Bullet's points into the box
            return true;
        }

        bool EnterCapsule(const btVector3& o, const btVector3& d, const btCapsuleShape& capsule, btScalar& t, btVector3& normal)
        {
            const int up = capsule.getUpAxis();
            const btScalar r = capsule.getRadius();
            const btScalar half = capsule.getHalfHeight();
            btVector3 axisPoint(0, 0, 0);
            axisPoint[up] = btClamped(o[up], -half, half);
            if ((o - axisPoint).length2() <= r * r)
                return false;
            bool found = false;
            // The side: the infinite cylinder, kept between the two ends.
            btVector3 oSide = o;
            btVector3 dSide = d;
            oSide[up] = 0;
            dSide[up] = 0;
            const btScalar a = dSide.length2();
            const btScalar b = oSide.dot(dSide);
            const btScalar c = oSide.length2() - r * r;
            const btScalar disc = b * b - a * c;
            if (a >= Parallel && disc >= 0 && c > 0)
            {
                const btScalar side = (-b - std::sqrt(disc)) / a;
                if (side >= 0 && std::abs(o[up] + side * d[up]) <= half)
                {
                    t = side;
                    normal = (oSide + side * dSide) / r;
                    found = true;
                }
            }
            // The two round ends.
            for (btScalar end : {-half, half})
            {
                btVector3 centre(0, 0, 0);
                centre[up] = end;
                btScalar cap = 0;
                if (EnterSphere(o - centre, d, r, cap) && (!found || cap < t))
                {
                    t = cap;
                    normal = (o - centre + cap * d) / r;
                    found = true;
                }
            }
            return found;
        }

        // A plain primitive at pose; hit is replaced only by a nearer hit.
        void TestShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to, int part,
                       bool& found, RayShapeHit& hit)
        {
            const btVector3 o = pose.invXform(from);
            const btVector3 d = pose.getBasis().transpose() * (to - from);
            btScalar t = 0;
            btVector3 normal(0, 0, 0);
            bool entered = false;
            switch (shape.getShapeType())
            {
            case SPHERE_SHAPE_PROXYTYPE:
                entered = EnterSphere(o, d, static_cast<const btSphereShape&>(shape).getRadius(), t);
                if (entered)
                    normal = (o + t * d).normalized();
                break;
            case BOX_SHAPE_PROXYTYPE:
                entered = EnterBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), t, normal);
                break;
            case CAPSULE_SHAPE_PROXYTYPE:
                entered = EnterCapsule(o, d, static_cast<const btCapsuleShape&>(shape), t, normal);
                break;
            default:
                break;
            }
            if (!entered || t > 1 || t >= hit.Fraction)
                return;
            hit.Fraction = t;
            hit.Normal = pose.getBasis() * normal;
            hit.Part = part;
            found = true;
        }
    }

    bool RayTestPrimitives(const btCollisionObject& object, const btVector3& from, const btVector3& to, bool& found, RayShapeHit& hit)
    {
        const btCollisionShape& shape = *object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        if (!shape.isCompound())
        {
            if (!IsPrimitive(shape))
                return false;
            TestShape(shape, pose, from, to, 0, found, hit);
            return true;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (!IsPrimitive(*compound.getChildShape(i)))
                return false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            TestShape(*compound.getChildShape(i), pose * compound.getChildTransform(i), from, to, i, found, hit);
        return true;
    }
}
