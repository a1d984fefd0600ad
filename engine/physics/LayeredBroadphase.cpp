/*
 * Finds which objects may touch by keeping their bounds in a grid of trees, one per kind of object
 * and layer slot. A new or moved proxy updates its leaf, then searches the trees its kind and mask
 * allow and adds each overlap to the shared pair cache. calculateOverlappingPairs closes the step:
 * it tidies changed trees, gives proxies that stopped moving their exact bounds, and drops pairs
 * whose leaves no longer meet. Bit masks of occupied and changed slots let these loops skip the
 * other trees. Ray and box queries walk the same trees but ignore layer masks, leaving that
 * filtering to their callbacks.
 */
#include "engine/physics/LayeredBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <bit>

namespace Engine::PhysicsDetail
{
    // Bullet holds this only as a btBroadphaseProxy pointer, and the methods here cast it back. So
    // a proxy passed in must come from createProxy of this class. The tree leaf points back to it
    // through its data field.
    struct LayeredBroadphase::Proxy : btBroadphaseProxy
    {
        Proxy(const btVector3& aabbMin, const btVector3& aabbMax, void* user, int group, int mask)
            : btBroadphaseProxy(aabbMin, aabbMax, user, group, mask)
        {
        }
        btDbvtNode* leaf = nullptr;
        // kind and slot name the tree that holds the leaf. They are set once in createProxy,
        // before the insert, and changing them later would make TreeOf look in the wrong tree.
        int kind = Dynamic;
        int slot = MixedSlot;
        // Index of the list in stages that the proxy is linked into; links[0] is the previous
        // proxy there and links[1] the next. Both must change together, as ListRemove needs the
        // head of the right list.
        int stage = 0;
        Proxy* links[2] = {nullptr, nullptr};
    };

    // Adds a pair for every leaf the searched proxy's bounds meet.
    struct LayeredBroadphase::PairSearch : btDbvt::ICollide
    {
        PairSearch(LayeredBroadphase& owner, Proxy& self) : Owner(owner), Self(self) {}
        using btDbvt::ICollide::Process;
        void Process(const btDbvtNode* leaf) override
        {
            // The searching proxy is already in a tree, so when its own kind and layer are
            // searched it meets its own leaf and must skip it.
            auto* other = static_cast<Proxy*>(leaf->data);
            if (other != &Self)
                Owner.pairs.addOverlappingPair(&Self, other);
        }
        LayeredBroadphase& Owner;
        Proxy& Self;
    };

    namespace
    {
        // Puts the item at the head of the list, overwriting both links, so it must have been
        // removed from its former list first.
        template <class T>
        void ListAppend(T* item, T*& list)
        {
            item->links[0] = nullptr;
            item->links[1] = list;
            if (list != nullptr)
                list->links[0] = item;
            list = item;
        }

        // An item without a previous link is the head, so the list itself must then move on. The
        // links of the removed item stay as they were until the next ListAppend.
        template <class T>
        void ListRemove(T* item, T*& list)
        {
            if (item->links[0] != nullptr)
                item->links[0]->links[1] = item->links[1];
            else
                list = item->links[1];
            if (item->links[1] != nullptr)
                item->links[1]->links[0] = item->links[0];
        }

        struct AabbTester : btDbvt::ICollide
        {
            explicit AabbTester(btBroadphaseAabbCallback& callback) : Callback(callback) {}
            using btDbvt::ICollide::Process;
            void Process(const btDbvtNode* leaf) override { Callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
            btBroadphaseAabbCallback& Callback;
        };
    }

    btScalar LayeredBroadphase::MarginOf(const Proxy& proxy)
    {
        // A pair of an active trigger only ever yields the contact points the narrowphase finds
        // each step, so its wider padding changes no event and saves most tree updates of a
        // walking sensor. Solids keep Bullet's: a kinematic body wakes the sleeping bodies it
        // has pairs with.
        const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (proxy.kind == Trigger && object != nullptr && object->isActive())
            return ActiveTriggerMargin;
        return gDbvtMargin;
    }

    // The Dynamic test comes first because a hollow proxy still pairs with a dynamic one. After
    // it, hollow proxies pair with nothing, two fixed ones are refused, and a trigger pairs with a
    // fixed proxy or another trigger.
    bool LayeredBroadphase::MayPair(int a, int b)
    {
        if (a == Dynamic || b == Dynamic)
            return true;
        if (a == Hollow || b == Hollow)
            return false;
        return a == Trigger || b == Trigger;
    }

    // The order of the tests decides mixed cases: a static trigger with an empty shape becomes
    // Hollow, not Trigger, while a simulated body without contact response becomes Trigger, not
    // Dynamic.
    int LayeredBroadphase::KindOf(const void* user, int shapeType)
    {
        // Unknown clients pair with everything.
        const auto* object = static_cast<const btCollisionObject*>(user);
        if (object == nullptr)
            return Dynamic;
        const int flags = object->getCollisionFlags();
        const bool simulated = (flags & (btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) == 0;
        // A simulated body with an empty shape still joins islands through its pairs.
        if (shapeType == EMPTY_SHAPE_PROXYTYPE && !simulated)
            return Hollow;
        if ((flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
            return Trigger;
        return simulated ? Dynamic : Fixed;
    }

    LayeredBroadphase::LayeredBroadphase() = default;
    LayeredBroadphase::~LayeredBroadphase() = default;

    btDbvt& LayeredBroadphase::TreeOf(const Proxy& proxy)
    {
        return trees[static_cast<size_t>(proxy.kind)][static_cast<size_t>(proxy.slot)];
    }

    void LayeredBroadphase::Insert(Proxy& proxy, const btDbvtVolume& volume)
    {
        proxy.leaf = TreeOf(proxy).insert(volume, &proxy);
        // The shift is done in 64 bits because MixedSlot is 32, one past the end of a 32-bit
        // integer.
        const uint64_t bit = uint64_t{1} << proxy.slot;
        occupied[static_cast<size_t>(proxy.kind)] |= bit;
        changed[static_cast<size_t>(proxy.kind)] |= bit;
    }

    void LayeredBroadphase::Remove(Proxy& proxy)
    {
        btDbvt& tree = TreeOf(proxy);
        tree.remove(proxy.leaf);
        proxy.leaf = nullptr;
        // The occupied bit goes only with the last leaf, since other proxies may share the tree.
        if (tree.empty())
            occupied[static_cast<size_t>(proxy.kind)] &= ~(uint64_t{1} << proxy.slot);
    }

    // Needs a valid leaf, so it runs after Insert or a tree update. It searches with the leaf's
    // bounds, padding included, which is also what the cleanup in calculateOverlappingPairs
    // compares. For example, a mask of 5 selects slots 0 and 2, plus the mixed slot 32.
    void LayeredBroadphase::FindPairs(Proxy& proxy)
    {
        // A partner in slot s has group 1 << s, so the proxy's own mask rules out whole trees;
        // the pair cache still checks the partner's mask.
        const uint64_t slots = static_cast<uint64_t>(static_cast<uint32_t>(proxy.m_collisionFilterMask)) | (uint64_t{1} << MixedSlot);
        PairSearch search(*this, proxy);
        for (int kind = 0; kind < KindCount; ++kind)
        {
            if (!MayPair(proxy.kind, kind))
                continue;
            // Each round takes the lowest set bit and then clears it: with bits 1 and 3 set it
            // visits slot 1, then slot 3, then ends.
            for (uint64_t left = occupied[static_cast<size_t>(kind)] & slots; left != 0; left &= left - 1)
            {
                const btDbvt& tree = trees[static_cast<size_t>(kind)][static_cast<size_t>(std::countr_zero(left))];
                tree.collideTV(tree.m_root, proxy.leaf->volume, search);
            }
        }
    }

    btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                                      int collisionFilterGroup, int collisionFilterMask, btDispatcher*)
    {
        auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
        proxy->m_uniqueId = ++nextId;
        proxy->kind = KindOf(userPtr, shapeType);
        const auto group = static_cast<uint32_t>(collisionFilterGroup);
        // A group of 8 has one bit set and gives slot 3. A group of 6 has two and a group of 0 has
        // none, so both go to MixedSlot.
        proxy->slot = std::has_single_bit(group) ? std::countr_zero(group) : MixedSlot;
        ++proxyCount;
        proxy->stage = stageCurrent;
        ListAppend(proxy, stages[static_cast<size_t>(stageCurrent)]);
        // The leaf must exist before FindPairs reads its volume. It starts with exact bounds;
        // padding comes with the first move out of them.
        Insert(*proxy, btDbvtVolume::FromMM(aabbMin, aabbMax));
        FindPairs(*proxy);
        return proxy;
    }

    void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher)
    {
        auto* proxy = static_cast<Proxy*>(absproxy);
        Remove(*proxy);
        ListRemove(proxy, stages[static_cast<size_t>(proxy->stage)]);
        // The cached pairs hold plain pointers to the proxy, so they have to go before it is
        // deleted.
        pairs.removeOverlappingPairsContainingProxy(proxy, dispatcher);
        delete proxy;
        --proxyCount;
        needsCleanup = true;
    }

    void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher*)
    {
        auto* proxy = static_cast<Proxy*>(absproxy);
        btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
        btDbvt& tree = TreeOf(*proxy);
        // As btDbvtBroadphase: a resting proxy wakes with its exact bounds; a moving one keeps
        // padded bounds, padded again when it leaves them, taken as they are after a jump.
        bool moved = true;
        if (proxy->stage == Resting)
            tree.update(proxy->leaf, volume);
        else if (Intersect(proxy->leaf->volume, volume))
            moved = tree.update(proxy->leaf, volume, btVector3(0, 0, 0), MarginOf(*proxy));
        else
            tree.update(proxy->leaf, volume);
        // The exact bounds are stored even when the padded leaf does not change, because
        // calculateOverlappingPairs shrinks the leaf to them once the proxy rests.
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        // Comes before the early return: a proxy that moves within its padding still counts as
        // moving and must not be put to rest.
        Stamp(*proxy);
        if (!moved)
            return;
        changed[static_cast<size_t>(proxy->kind)] |= uint64_t{1} << proxy->slot;
        needsCleanup = true;
        FindPairs(*proxy);
    }

    // A resting proxy goes through setAabb with its stored bounds, which also searches for pairs
    // again. One that is not resting only needs its stage renewed. The null dispatcher is fine
    // because setAabb does not use it.
    void LayeredBroadphase::Refresh(btBroadphaseProxy* absproxy)
    {
        auto* proxy = static_cast<Proxy*>(absproxy);
        if (proxy->stage == Resting)
            setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, nullptr);
        else
            Stamp(*proxy);
    }

    // Moves the proxy to the list of the current step, which keeps it from resting for now. A
    // second call in the same step does nothing.
    void LayeredBroadphase::Stamp(Proxy& proxy)
    {
        if (proxy.stage == stageCurrent)
            return;
        ListRemove(&proxy, stages[static_cast<size_t>(proxy.stage)]);
        proxy.stage = stageCurrent;
        ListAppend(&proxy, stages[static_cast<size_t>(stageCurrent)]);
    }

    void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const
    {
        aabbMin = proxy->m_aabbMin;
        aabbMax = proxy->m_aabbMax;
    }

    // rayStack is working memory kept between calls to save allocations, so two ray tests must not
    // run on the same broadphase at once.
    void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                    const btVector3& aabbMin, const btVector3& aabbMax)
    {
        AabbTester tester(rayCallback);
        for (int kind = 0; kind < KindCount; ++kind)
        {
            if (kind == Hollow || (kind == Trigger && !queryTriggers))
                continue;
            for (uint64_t left = occupied[static_cast<size_t>(kind)]; left != 0; left &= left - 1)
            {
                const btDbvt& tree = trees[static_cast<size_t>(kind)][static_cast<size_t>(std::countr_zero(left))];
                tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                                     rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack, tester);
            }
        }
    }

    void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback)
    {
        AabbTester tester(callback);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
        for (int kind = 0; kind < KindCount; ++kind)
        {
            if (kind == Hollow || (kind == Trigger && !queryTriggers))
                continue;
            for (uint64_t left = occupied[static_cast<size_t>(kind)]; left != 0; left &= left - 1)
            {
                const btDbvt& tree = trees[static_cast<size_t>(kind)][static_cast<size_t>(std::countr_zero(left))];
                tree.collideTV(tree.m_root, bounds, tester);
            }
        }
    }

    void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
    {
        for (int kind = 0; kind < KindCount; ++kind)
        {
            for (uint64_t left = changed[static_cast<size_t>(kind)]; left != 0; left &= left - 1)
                trees[static_cast<size_t>(kind)][static_cast<size_t>(std::countr_zero(left))].optimizeIncremental(1);
            changed[static_cast<size_t>(kind)] = 0;
        }
        // Proxies nobody moved for a step rest with their exact bounds, as btDbvtBroadphase moves
        // them to its set of fixed leaves.
        stageCurrent = (stageCurrent + 1) % Resting;
        for (Proxy* proxy = stages[static_cast<size_t>(stageCurrent)]; proxy != nullptr;)
        {
            // Read before the move, because ListAppend overwrites links[1] and the loop would go
            // on into the resting list.
            Proxy* next = proxy->links[1];
            ListRemove(proxy, stages[static_cast<size_t>(stageCurrent)]);
            ListAppend(proxy, stages[Resting]);
            btDbvtVolume exact = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
            TreeOf(*proxy).update(proxy->leaf, exact);
            proxy->stage = Resting;
            needsCleanup = true;
            proxy = next;
        }
        // Every pair whose leaves parted goes now. btDbvtBroadphase checks a tenth of its pairs per
        // step, or all of them after a step that found many overlaps, as any crowd does there.
        btBroadphasePairArray& array = pairs.getOverlappingPairArray();
        // Pairs can part only when a leaf changes, so a step in which none did skips the walk over
        // the whole pair array.
        if (needsCleanup)
        {
            for (int i = 0; i < array.size();)
            {
                btBroadphasePair& pair = array[i];
                auto* a = static_cast<Proxy*>(pair.m_pProxy0);
                auto* b = static_cast<Proxy*>(pair.m_pProxy1);
                if (Intersect(a->leaf->volume, b->leaf->volume))
                    ++i;
                else
                    pairs.removeOverlappingPair(a, b, dispatcher);  // the last pair moves into i
            }
        }
        needsCleanup = false;
    }

    void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
    {
        btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
        // Keeps the starting box at the origin out of the result: a single tree spanning 5 to 6
        // gives 5 to 6, not 0 to 6. With no leaves at all the result is that zero box.
        bool any = false;
        for (const auto& kind : trees)
            for (const btDbvt& tree : kind)
            {
                if (tree.empty())
                    continue;
                if (any)
                {
                    btDbvtVolume merged = bounds;
                    Merge(bounds, tree.m_root->volume, merged);
                    bounds = merged;
                }
                else
                    bounds = tree.m_root->volume;
                any = true;
            }
        aabbMin = bounds.Mins();
        aabbMax = bounds.Maxs();
    }

    void LayeredBroadphase::resetPool(btDispatcher*)
    {
        // Live proxies still point to their leaves and list neighbours, so nothing is reset until
        // the last one is destroyed.
        if (proxyCount != 0)
            return;
        for (auto& kind : trees)
            for (btDbvt& tree : kind)
                tree.clear();
        occupied.fill(0);
        changed.fill(0);
        stages.fill(nullptr);
        stageCurrent = 0;
        nextId = 0;
        needsCleanup = true;
    }
}
