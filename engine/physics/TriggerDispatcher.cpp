#include "engine/physics/TriggerDispatcher.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace Engine::PhysicsDetail
{
    namespace
    {
        // Compound bodies here have one child per collider; more than this takes Bullet's path.
        constexpr int MaxParts = 16;

        struct Part
        {
            const btConvexShape* Shape;
            btTransform Pose;
            int Index;
            btVector3 Min;
            btVector3 Max;
        };

        bool PartsAreConvex(const btCollisionShape& shape)
        {
            if (shape.isConvex())
                return true;
            if (!shape.isCompound())
                return false;
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            if (compound.getNumChildShapes() > MaxParts)
                return false;
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (!compound.getChildShape(i)->isConvex())
                    return false;
            return true;
        }

        int GatherParts(const btCollisionObject& object, Part (&parts)[MaxParts])
        {
            const btCollisionShape& shape = *object.getCollisionShape();
            const btTransform& pose = object.getWorldTransform();
            int count = 0;
            auto add = [&](const btCollisionShape& child, const btTransform& childPose, int index)
            {
                Part& part = parts[count++];
                part.Shape = static_cast<const btConvexShape*>(&child);
                part.Pose = childPose;
                part.Index = index;
                child.getAabb(childPose, part.Min, part.Max);
            };
            if (shape.isCompound())
            {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    add(*compound.getChildShape(i), pose * compound.getChildTransform(i), i);
            }
            else
                add(shape, pose, 0);
            return count;
        }

        bool SphereBoxOverlap(const btSphereShape& sphere, const btTransform& spherePose, const btBoxShape& box, const btTransform& boxPose)
        {
            const btVector3 local = boxPose.invXform(spherePose.getOrigin());
            const btVector3 half = box.getHalfExtentsWithMargin();
            const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                                    std::clamp(local.z(), -half.z(), half.z()));
            return (local - nearest).length2() <= sphere.getRadius() * sphere.getRadius();
        }
    }

    TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration)
    {
        setNearCallback(&TriggerDispatcher::NearCallback);
    }

    bool TriggerDispatcher::TestedHere(const btCollisionObject& a, const btCollisionObject& b)
    {
        return (IsTriggerObject(&a) || IsTriggerObject(&b)) && PartsAreConvex(*a.getCollisionShape()) &&
               PartsAreConvex(*b.getCollisionShape());
    }

    bool TriggerDispatcher::ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                                          const btTransform& poseB)
    {
        const int typeA = a.getShapeType();
        const int typeB = b.getShapeType();
        if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
        {
            const btScalar reach = static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius();
            return (poseA.getOrigin() - poseB.getOrigin()).length2() <= reach * reach;
        }
        if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
            return SphereBoxOverlap(static_cast<const btSphereShape&>(a), poseA, static_cast<const btBoxShape&>(b), poseB);
        if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
            return SphereBoxOverlap(static_cast<const btSphereShape&>(b), poseB, static_cast<const btBoxShape&>(a), poseA);

        // GJK on the shapes without their margins, then the margins added back.
        btGjkEpaSolver2::sResults result;
        if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseA.getOrigin() - poseB.getOrigin(), result))
            return result.distance <= a.getMargin() + b.getMargin();
        // Inside each other, or GJK gave up on a pair whose bounds overlap: both mean touching.
        return true;
    }

    void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
    {
        const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!TestedHere(a, b))
        {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        auto& self = static_cast<TriggerDispatcher&>(dispatcher);
        // Bullet leaves a pair of sleepers alone and its manifold keeps the last contacts.
        if (!a.isActive() && !b.isActive())
            self.resting.emplace_back(&a, &b);
        else if (dispatcher.needsCollision(&a, &b))
            self.candidates.emplace_back(&a, &b);
    }

    void TriggerDispatcher::TestCandidates()
    {
        overlaps.clear();
        for (const auto& [a, b] : candidates)
            TestPair(*a, *b);
    }

    void TriggerDispatcher::TestPair(const btCollisionObject& a, const btCollisionObject& b)
    {
        Part partsA[MaxParts];
        Part partsB[MaxParts];
        const int countA = GatherParts(a, partsA);
        const int countB = GatherParts(b, partsB);
        for (int i = 0; i < countA; ++i)
            for (int j = 0; j < countB; ++j)
            {
                const Part& first = partsA[i];
                const Part& second = partsB[j];
                if (TestAabbAgainstAabb2(first.Min, first.Max, second.Min, second.Max) &&
                    ConvexOverlap(*first.Shape, first.Pose, *second.Shape, second.Pose))
                    overlaps.push_back(PartOverlap{&a, first.Index, &b, second.Index});
            }
    }
}
