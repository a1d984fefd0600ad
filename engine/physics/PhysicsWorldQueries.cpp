#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayShapes.h"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

namespace Engine
{
    using namespace PhysicsDetail;
    using namespace PhysicsWorldDetail;

    namespace
    {
        // Layer mask and trigger choice of a query; Bullet's own group/mask stays for contacts.
        struct QueryFilter
        {
            int32_t Mask;
            bool Triggers;

            bool Passes(const btBroadphaseProxy* proxy) const
            {
                auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (!Triggers && IsTriggerObject(object))
                    return false;
                // The object's layer now, not the one the broadphase saw at the last step.
                const Component* owner = nullptr;
                if (object->getUserIndex() == OwnerCollider)
                    owner = static_cast<const Collider*>(object->getUserPointer());
                else if (object->getUserIndex() == OwnerRigidbody)
                    owner = static_cast<const Rigidbody*>(object->getUserPointer());
                return owner != nullptr && (Mask & GroupOf(owner->GetGameObject().Layer())) != 0;
            }
        };

        struct ClosestRay : btCollisionWorld::ClosestRayResultCallback
        {
            ClosestRay(const btVector3& from, const btVector3& to, QueryFilter filter) : ClosestRayResultCallback(from, to), Filter(filter)
            {
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Passes(proxy); }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
            {
                Part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
                return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
            }
            QueryFilter Filter;
            int Part = -1;
        };

        // Keeps the nearest hits, one per collider, in the caller's buffer.
        struct AllRay : btCollisionWorld::RayResultCallback
        {
            AllRay(std::span<RaycastHit> results, const btVector3& from, const btVector3& to, QueryFilter filter)
                : Results(results), From(from), To(to), Filter(filter)
            {
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Passes(proxy); }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
            {
                const btCollisionObject* object = result.m_collisionObject;
                int part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
                Collider* collider = ColliderOf(object, part);
                if (collider == nullptr || Results.empty())
                    return m_closestHitFraction;
                m_collisionObject = object;  // marks the callback as having hit
                const float length = (To - From).length();
                RaycastHit hit;
                hit.Distance = result.m_hitFraction * length;
                hit.Point = ToGlm(From.lerp(To, result.m_hitFraction));
                btVector3 normal =
                    normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
                hit.Normal = ToGlm(normal.normalized());
                hit.HitCollider = collider;
                hit.HitRigidbody = BodyOf(object);

                size_t slot = Count;
                for (size_t i = 0; i < Count; ++i)
                {
                    if (Results[i].HitCollider == collider)
                    {
                        if (Results[i].Distance <= hit.Distance)
                            return m_closestHitFraction;
                        slot = i;
                        break;
                    }
                }
                if (slot == Count)
                {
                    if (Count < Results.size())
                        ++Count;
                    else if (hit.Distance >= Results[Count - 1].Distance)
                        return m_closestHitFraction;
                    slot = Count - 1;
                }
                Results[slot] = hit;
                // Bubble the new hit into place; the rest stays sorted.
                while (slot > 0 && Results[slot].Distance < Results[slot - 1].Distance)
                {
                    std::swap(Results[slot], Results[slot - 1]);
                    --slot;
                }
                return m_closestHitFraction;
            }
            std::span<RaycastHit> Results;
            size_t Count = 0;
            btVector3 From;
            btVector3 To;
            QueryFilter Filter;
        };

        struct SphereOverlap : btCollisionWorld::ContactResultCallback
        {
            SphereOverlap(std::span<Collider*> results, const btCollisionObject* query, QueryFilter filter)
                : Results(results), Query(query), Filter(filter)
            {
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Passes(proxy); }
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                                     const btCollisionObjectWrapper* wrap1, int, int index1) override
            {
                if (point.getDistance() > 0.0f)
                    return 0;
                bool firstIsQuery = wrap0->getCollisionObject() == Query;
                Collider* collider =
                    firstIsQuery ? ColliderOf(wrap1->getCollisionObject(), index1) : ColliderOf(wrap0->getCollisionObject(), index0);
                if (collider == nullptr)
                    return 0;
                for (size_t i = 0; i < Count; ++i)
                    if (Results[i] == collider)
                        return 0;
                if (Count < Results.size())
                    Results[Count++] = collider;
                return 0;
            }
            std::span<Collider*> Results;
            size_t Count = 0;
            const btCollisionObject* Query;
            QueryFilter Filter;
        };
    }

    // --- queries -----------------------------------------------------------------------------

    namespace
    {
        // Trigger trees are skipped for queries that would reject every trigger anyway.
        struct QueryScope
        {
            QueryScope(LayeredBroadphase& broadphase, QueryTriggers triggers) : Broadphase(broadphase)
            {
                Broadphase.SetQueryTriggers(triggers == QueryTriggers::Collide);
            }
            ~QueryScope() { Broadphase.SetQueryTriggers(true); }
            QueryScope(const QueryScope&) = delete;
            QueryScope& operator=(const QueryScope&) = delete;
            LayeredBroadphase& Broadphase;
        };

        bool RayEnds(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from, btVector3& to)
        {
            const float length = glm::length(direction);
            if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f) || !std::isfinite(origin.x + origin.y + origin.z))
                return false;
            const float distance = std::min(maxDistance, 1.0e5f);
            from = ToBt(origin);
            to = ToBt(origin + direction / length * distance);
            return true;
        }
    }

    namespace
    {
        // The closest hit a ray callback kept, as the caller sees it.
        bool NearestHit(const ClosestRay& callback, const btVector3& from, const btVector3& to, RaycastHit& hit)
        {
            if (!callback.hasHit())
                return false;
            Collider* collider = ColliderOf(callback.m_collisionObject, callback.Part);
            if (collider == nullptr)
                return false;
            hit.Point = ToGlm(callback.m_hitPointWorld);
            hit.Normal = ToGlm(callback.m_hitNormalWorld.normalized());
            hit.Distance = callback.m_closestHitFraction * (to - from).length();
            hit.HitCollider = collider;
            hit.HitRigidbody = BodyOf(callback.m_collisionObject);
            return true;
        }
    }

    bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                               QueryTriggers triggers)
    {
        btVector3 from;
        btVector3 to;
        if (!RayEnds(origin, direction, maxDistance, from, to))
            return false;
        ClosestRay callback(from, to, QueryFilter{layerMask, triggers == QueryTriggers::Collide});
        QueryScope scope(impl->broadphase, triggers);
        impl->world.rayTest(from, to, callback);
        return NearestHit(callback, from, to, hit);
    }

    bool PhysicsWorld::RaycastAmong(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                                    std::span<Collider* const> candidates)
    {
        btVector3 from;
        btVector3 to;
        if (candidates.empty() || !RayEnds(origin, direction, maxDistance, from, to))
            return false;
        ClosestRay callback(from, to, QueryFilter{AllLayers, true});
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), to);
        // Two parts of one body test the body twice; the second finds no closer hit, so that is harmless.
        for (Collider* candidate : candidates)
        {
            const btCollisionObject* object = candidate != nullptr ? Impl::ObjectOf(*candidate) : nullptr;
            const btBroadphaseProxy* proxy = object != nullptr ? object->getBroadphaseHandle() : nullptr;
            if (proxy == nullptr)
                continue;
            // The bounds the broadphase keeps for it (as of the last step, like its pose).
            btScalar along = 1;
            btVector3 unused;
            if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, along, unused))
                continue;
            // Boxes, spheres and capsules are hit exactly here and reported as Bullet would; other
            // shapes go to Bullet.
            RayShapeHit exact;
            exact.Fraction = callback.m_closestHitFraction;
            bool struck = false;
            if (!RayTestPrimitives(*object, from, to, struck, exact))
                btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object), object->getCollisionShape(),
                                                object->getWorldTransform(), callback);
            else if (struck)
            {
                btCollisionWorld::LocalShapeInfo part{exact.Part, exact.Part};
                btCollisionWorld::LocalRayResult result(object, object->getCollisionShape()->isCompound() ? &part : nullptr, exact.Normal,
                                                        exact.Fraction);
                callback.addSingleResult(result, true);
            }
        }
        return NearestHit(callback, from, to, hit);
    }

    int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::span<RaycastHit> results, float maxDistance,
                                 int32_t layerMask, QueryTriggers triggers)
    {
        btVector3 from;
        btVector3 to;
        if (results.empty() || !RayEnds(origin, direction, maxDistance, from, to))
            return 0;
        AllRay callback(results, from, to, QueryFilter{layerMask, triggers == QueryTriggers::Collide});
        QueryScope scope(impl->broadphase, triggers);
        impl->world.rayTest(from, to, callback);
        return static_cast<int>(callback.Count);
    }

    int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results, int32_t layerMask,
                                    QueryTriggers triggers)
    {
        if (results.empty() || !(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x + center.y + center.z))
            return 0;
        impl->querySphere.setUnscaledRadius(radius);
        impl->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        SphereOverlap callback(results, &impl->queryObject, QueryFilter{layerMask, triggers == QueryTriggers::Collide});
        QueryScope scope(impl->broadphase, triggers);
        impl->world.contactTest(&impl->queryObject, callback);
        return static_cast<int>(callback.Count);
    }
}
