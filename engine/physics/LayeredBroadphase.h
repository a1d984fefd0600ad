#pragma once

// Internal to engine/physics (includes Bullet): the broadphase of PhysicsWorld.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>
#include <cstdint>

namespace Engine::PhysicsDetail
{
    // Bullet's dynamic AABB trees, one per layer and kind of object. With a single tree a moving
    // proxy walks every leaf it overlaps, even when the layer matrix throws the pair away, and a
    // crowd of big sensors on a layer that only meets the player walked each other every step.
    // Here a proxy that leaves its padded bounds only walks the trees of the layers its mask
    // admits, and never the trees whose objects could not make a pair that matters with it.
    //
    // A proxy's kind is fixed by its object's flags when it is added (Bullet's own contract:
    // re-add an object whose static, kinematic or trigger state changes):
    //  - Trigger: no contact response. Pairs with everything its mask admits but hollow ones.
    //  - Dynamic: a simulated body. Pairs with everything its mask admits.
    //  - Fixed: static colliders and kinematic bodies. Two of them never touch in the solver, so
    //    they pair only with triggers and dynamic bodies.
    //  - Hollow: static or kinematic with an empty shape (a body with no solid collider). Nothing
    //    touches or hits it, but Bullet wakes a dynamic body whenever a kinematic one has a pair
    //    with it, so it still pairs with dynamic bodies; queries skip it.
    // As in btDbvtBroadphase, bounds are padded while a proxy moves and exact once it rests for a
    // step; a pair leaves the cache in the step its leaves part.
    class LayeredBroadphase final : public btBroadphaseInterface
    {
    public:
        LayeredBroadphase();
        ~LayeredBroadphase() override;
        LayeredBroadphase(const LayeredBroadphase&) = delete;
        LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

        btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                       int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
        void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
        void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
        void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
        void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                     const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
        void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
        void calculateOverlappingPairs(btDispatcher* dispatcher) override;
        btOverlappingPairCache* getOverlappingPairCache() override { return &pairs; }
        const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs; }
        void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
        void resetPool(btDispatcher* dispatcher) override;
        void printStats() override {}

        // For an object that is active but did not move: what Bullet's setAabb with unchanged
        // bounds does, without recomputing them.
        void Refresh(btBroadphaseProxy* proxy);

        // Whether ray and AABB tests visit trigger objects; a query that ignores triggers skips
        // their trees instead of rejecting them one by one.
        void SetQueryTriggers(bool value) { queryTriggers = value; }

    private:
        enum Kind
        {
            Fixed,
            Dynamic,
            Trigger,
            Hollow,
            KindCount,
        };
        // Groups that are not a single layer share one more slot; they are walked by everyone.
        static constexpr int MixedSlot = 32;
        static constexpr int SlotCount = 33;
        static constexpr btScalar ActiveTriggerMargin = 0.25f;
        // Stages 0 and 1 hold the proxies set in the last two steps (by step parity).
        static constexpr int Resting = 2;

        struct Proxy;
        struct PairSearch;

        static int KindOf(const void* user, int shapeType);
        // Whether proxies of these kinds can make a pair that matters.
        static bool MayPair(int a, int b);
        static btScalar MarginOf(const Proxy& proxy);
        btDbvt& TreeOf(const Proxy& proxy);
        void Insert(Proxy& proxy, const btDbvtVolume& volume);
        void Remove(Proxy& proxy);
        void FindPairs(Proxy& proxy);
        void Stamp(Proxy& proxy);

        std::array<std::array<btDbvt, SlotCount>, KindCount> trees;
        // Per kind, bit s set while trees[kind][s] holds a leaf.
        std::array<uint64_t, KindCount> occupied{};
        // Per kind, bit s set when trees[kind][s] changed since the last step.
        std::array<uint64_t, KindCount> changed{};
        std::array<Proxy*, 3> stages{};
        int stageCurrent = 0;
        btHashedOverlappingPairCache pairs;
        btAlignedObjectArray<const btDbvtNode*> rayStack;
        int nextId = 0;
        int proxyCount = 0;
        bool needsCleanup = true;
        bool queryTriggers = true;
    };
}
