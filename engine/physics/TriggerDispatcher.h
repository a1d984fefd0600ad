#pragma once

// Internal to engine/physics (includes Bullet): the collision dispatcher of PhysicsWorld.

#include <btBulletCollisionCommon.h>

#include <utility>
#include <vector>

namespace Engine::PhysicsDetail
{
    inline bool IsTriggerObject(const btCollisionObject* object)
    {
        return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    }

    // Two convex parts that overlap; a part is a compound child index, 0 for a plain shape.
    struct PartOverlap
    {
        const btCollisionObject* A;
        int PartA;
        const btCollisionObject* B;
        int PartB;
    };

    // A trigger only needs to know whether it overlaps, not where the contacts are. Bullet would
    // build a contact manifold for it every step, running EPA for as long as a big sensor sits deep
    // in the ground; here a pair with a trigger whose parts are all convex gets a boolean test per
    // pair of parts instead. Other pairs (solid ones, triangle meshes) take Bullet's usual path.
    class TriggerDispatcher final : public btCollisionDispatcher
    {
    public:
        explicit TriggerDispatcher(btCollisionConfiguration* configuration);

        // Before a step: forget the last step's findings.
        void BeginStep()
        {
            candidates.clear();
            overlaps.clear();
            resting.clear();
        }
        // After the step: tests the trigger pairs the broadphase found, where the step left them
        // (the poses the listeners will see).
        void TestCandidates();
        // The overlapping parts found by TestCandidates.
        const std::vector<PartOverlap>& Overlaps() const { return overlaps; }
        // Trigger pairs left untested because both objects sleep: they overlap as they did.
        const std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>>& Resting() const { return resting; }

        // Whether a pair's overlap is tested here rather than through a manifold.
        static bool TestedHere(const btCollisionObject& a, const btCollisionObject& b);
        // The boolean test of two convex shapes, margins included.
        static bool ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB);

    private:
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
        void TestPair(const btCollisionObject& a, const btCollisionObject& b);

        std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> candidates;
        std::vector<PartOverlap> overlaps;
        std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> resting;
    };
}
