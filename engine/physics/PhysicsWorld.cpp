#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerDispatcher.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

namespace Engine
{
    using namespace PhysicsDetail;

    namespace
    {
        constexpr float DefaultFriction = 0.6f;
        // Rolling friction combines as r0 * f1 + r1 * f0: with both set, spheres and capsules stop.
        constexpr float DefaultRollingFriction = 0.05f;
        constexpr float DefaultSpinningFriction = 0.05f;

        enum class TriggerEvent
        {
            Enter,
            Stay,
            Exit,
        };

        // One overlapping pair, ordered by instance id so each pair has one key.
        struct TriggerPair
        {
            Collider* A;
            Collider* B;
            int32_t IdA;
            int32_t IdB;

            bool operator<(const TriggerPair& other) const { return IdA != other.IdA ? IdA < other.IdA : IdB < other.IdB; }
            bool operator==(const TriggerPair& other) const { return IdA == other.IdA && IdB == other.IdB; }
            bool Involves(const Collider* collider) const { return A == collider || B == collider; }
        };

        TriggerPair MakePair(Collider* a, Collider* b)
        {
            if (a->GetInstanceID() > b->GetInstanceID())
                std::swap(a, b);
            return TriggerPair{a, b, a->GetInstanceID(), b->GetInstanceID()};
        }

        struct PendingEvent
        {
            TriggerEvent Kind;
            TriggerPair Pair;
        };

        int32_t GroupOf(int layer) { return static_cast<int32_t>(1u << static_cast<unsigned>(layer)); }

        // The collider behind a Bullet object; part is the compound child index for bodies.
        Collider* ColliderOf(const btCollisionObject* object, int part)
        {
            if (object->getUserIndex() == OwnerCollider)
                return static_cast<Collider*>(object->getUserPointer());
            if (object->getUserIndex() == OwnerRigidbody)
                return static_cast<Rigidbody*>(object->getUserPointer())->PartAt(part);
            return nullptr;
        }

        Rigidbody* BodyOf(const btCollisionObject* object)
        {
            if (object->getUserIndex() == OwnerRigidbody)
                return static_cast<Rigidbody*>(object->getUserPointer());
            return nullptr;
        }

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

        // Which component classes hear triggers. Casting every component of both objects of every
        // pair sideways to the listener interface, every step, cost more than the overlap tests.
        class ListenerClasses
        {
        public:
            ITriggerListener* Of(Component& component)
            {
                auto [known, added] = listens.try_emplace(&typeid(component), false);
                if (added)
                    known->second = dynamic_cast<ITriggerListener*>(&component) != nullptr;
                return known->second ? dynamic_cast<ITriggerListener*>(&component) : nullptr;
            }

        private:
            std::unordered_map<const std::type_info*, bool> listens;
        };

        // Every live listener on self's object; an inactive or destroyed object hears nothing.
        void Notify(ListenerClasses& classes, TriggerEvent kind, Collider& self, Collider& other)
        {
            GameObject& owner = self.GetGameObject();
            if (owner.IsDestroyed() || !owner.ActiveInHierarchy())
                return;
            // Index loop: a callback may add components.
            const auto& components = owner.Components();
            for (size_t i = 0; i < components.size(); ++i)
            {
                Component& component = *components[i];
                if (component.IsDestroyed() || !component.IsActiveAndEnabled())
                    continue;
                ITriggerListener* listener = classes.Of(component);
                if (listener == nullptr)
                    continue;
                if (kind == TriggerEvent::Enter)
                    listener->OnTriggerEnter(other);
                else if (kind == TriggerEvent::Stay)
                    listener->OnTriggerStay(other);
                else
                    listener->OnTriggerExit(other);
            }
        }
    }

    namespace
    {
        // Bullet recomputes the bounds of every active object each step. Static and kinematic
        // objects (triggers too) only move when Simulate pushes a Transform, which recomputes
        // theirs, so here only bodies the solver moves get new bounds; the other active ones
        // are only marked as still moving.
        class SteppedWorld final : public btDiscreteDynamicsWorld
        {
        public:
            SteppedWorld(btCollisionDispatcher& dispatcher, LayeredBroadphase& broadphase, btConstraintSolver& solver,
                         btCollisionConfiguration& configuration)
                : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration), layered(broadphase)
            {
            }

            void updateAabbs() override
            {
                if (m_forceUpdateAllAabbs)
                {
                    btDiscreteDynamicsWorld::updateAabbs();
                    return;
                }
                for (int i = 0; i < m_collisionObjects.size(); ++i)
                {
                    btCollisionObject* object = m_collisionObjects[i];
                    if (!object->isActive())
                        continue;
                    if (object->isStaticOrKinematicObject())
                        layered.Refresh(object->getBroadphaseHandle());
                    else
                        updateSingleAabb(object);
                }
            }

        private:
            LayeredBroadphase& layered;
        };
    }

    struct PhysicsWorld::Impl
    {
        // The Bullet object behind a collider: its own, or its body's for a body's part.
        static const btCollisionObject* ObjectOf(const Collider& collider)
        {
            if (collider.bullet != nullptr && collider.bullet->Object != nullptr)
                return collider.bullet->Object.get();
            const Rigidbody* body = collider.AttachedRigidbody();
            return body != nullptr && body->bullet != nullptr ? body->bullet->Body.get() : nullptr;
        }

        btDefaultCollisionConfiguration configuration;
        TriggerDispatcher dispatcher{&configuration};
        LayeredBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        SteppedWorld world{dispatcher, broadphase, solver, configuration};

        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;  // parents before children once sorted
        std::vector<Joint*> joints;
        bool bodiesUnsorted = false;
        int waitingJoints = 0;
        // A waiting joint can only connect once a body registers (or it is added itself).
        bool jointsToTry = false;

        std::vector<TriggerPair> pairs;
        std::vector<TriggerPair> found;
        std::vector<PendingEvent> events;
        std::vector<TriggerPair> leaving;
        std::vector<Collider*> removals;
        // Enabled colliders whose object is scaled to nothing; they join once it has a size.
        std::vector<Ref<Collider>> unscaled;
        std::vector<Rigidbody*> bodyRemovals;

        ListenerClasses listenerClasses;

        btSphereShape querySphere{1.0f};
        btCollisionObject queryObject;

        uint32_t settingsVersion = 0;
        float lastStep = Time::DefaultFixedDeltaTime;
    };

    PhysicsWorld::PhysicsWorld(const ProjectSettings* projectSettings) : project(projectSettings), impl(std::make_unique<Impl>())
    {
        // Static objects only refresh their bounds when moved (see PushTransforms).
        impl->world.setForceUpdateAllAabbs(false);
        impl->world.setGravity(ToBt(settings.Gravity()));
        impl->settingsVersion = settings.Version();
        impl->queryObject.setCollisionShape(&impl->querySphere);
    }

    PhysicsWorld::~PhysicsWorld()
    {
        // Components may outlive the service: detach them without callbacks.
        impl->pairs.clear();
        while (!impl->joints.empty())
            RemoveJoint(*impl->joints.back());
        while (!impl->bodies.empty())
            RemoveBody(*impl->bodies.back());
        while (!impl->colliders.empty())
            RemoveCollider(*impl->colliders.back());
    }

    int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl->colliders.size()); }
    int PhysicsWorld::BodyCount() const { return static_cast<int>(impl->bodies.size()); }
    int PhysicsWorld::TriggerPairCount() const { return static_cast<int>(impl->pairs.size()); }
    float PhysicsWorld::StepSeconds() const { return impl->lastStep; }

    PhysicsWorld* PhysicsWorld::Of(const Component& component)
    {
        auto* physics = component.GetWorld().GetService<PhysicsWorld>();
        static bool warned = false;
        if (physics == nullptr && !warned)
        {
            warned = true;
            Log::Warning("No PhysicsWorld service: '" + component.GetGameObject().Name() + "' and other physics components stay inert",
                         &component.GetGameObject());
        }
        return physics;
    }

    namespace
    {
        void AddObject(btDiscreteDynamicsWorld& world, btCollisionObject& object, int layer, const PhysicsSettings& settings)
        {
            if (auto* body = btRigidBody::upcast(&object))
                world.addRigidBody(body, GroupOf(layer), settings.CollisionMask(layer));
            else
                world.addCollisionObject(&object, GroupOf(layer), settings.CollisionMask(layer));
            // Bounds with the contact margin, as Bullet's per-step refresh would give an active one
            // (SteppedWorld leaves kinematic objects to Simulate).
            if (object.isActive() && object.isStaticOrKinematicObject())
                world.updateSingleAabb(&object);
        }

        void RemoveObject(btDiscreteDynamicsWorld& world, btCollisionObject& object)
        {
            if (auto* body = btRigidBody::upcast(&object))
                world.removeRigidBody(body);
            else
                world.removeCollisionObject(&object);
        }

        btTransform ColliderPose(const Transform& transform, const glm::vec3& scaledCenter)
        {
            btTransform pose = MakeTransform(transform.Position(), transform.Rotation());
            pose.setOrigin(pose * ToBt(scaledCenter));
            return pose;
        }

        Rigidbody* RegisteredBodyOn(const GameObject& object)
        {
            for (const auto& component : object.Components())
                if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body != nullptr && body->IsRegistered())
                    return body;
            return nullptr;
        }

        bool ScaledToNothing(const glm::vec3& scale) { return scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f; }

        int DepthOf(const Transform& transform)
        {
            int depth = 0;
            for (const Transform* at = transform.Parent(); at != nullptr; at = at->Parent())
                ++depth;
            return depth;
        }

        // Out of the world and back in: Bullet only reads group and mask when an object is added.
        void Refilter(btDiscreteDynamicsWorld& world, btCollisionObject& object, int layer, const PhysicsSettings& settings)
        {
            RemoveObject(world, object);
            AddObject(world, object, layer, settings);
        }

        // A trigger riding on a body moves every step; a lone one rests like any static collider.
        void SetMotionFlags(btCollisionObject& object, bool trigger, bool riding)
        {
            const int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            if (riding)
            {
                object.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                object.forceActivationState(DISABLE_DEACTIVATION);
            }
            else
            {
                object.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
                object.forceActivationState(ISLAND_SLEEPING);
            }
        }

        // A collider's own Bullet object (static, or a trigger), not yet in the world.
        std::unique_ptr<btCollisionObject> MakeOwnObject(Collider& collider, btCollisionShape& shape, bool trigger, bool riding)
        {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&shape);
            object->setUserPointer(&collider);
            object->setUserIndex(OwnerCollider);
            object->setFriction(DefaultFriction);
            object->setRollingFriction(DefaultRollingFriction);
            object->setSpinningFriction(DefaultSpinningFriction);
            SetMotionFlags(*object, trigger, riding);
            return object;
        }
    }

    // --- colliders ---------------------------------------------------------------------------

    void PhysicsWorld::AddCollider(Collider& collider)
    {
        if (collider.physics != nullptr)
            return;
        GameObject& owner = collider.GetGameObject();
        const glm::vec3 scale = glm::abs(owner.GetTransform().LossyScale());
        // Scaled to nothing (a folded or hidden object): no shape and no complaint until it grows.
        if (ScaledToNothing(scale))
        {
            Ref<Collider> waiting(&collider);
            if (std::find(impl->unscaled.begin(), impl->unscaled.end(), waiting) == impl->unscaled.end())
                impl->unscaled.push_back(waiting);
            return;
        }
        std::string error;
        collider.CreateShape(scale, *collider.bullet, &error);
        if (!collider.bullet->Shape)
        {
            if (!error.empty())
                Log::Error(collider.TypeName() + " on '" + owner.Name() + "': " + error, &owner);
            return;
        }
        collider.scaledCenter = collider.center * scale;
        collider.physics = this;
        collider.lastLayer = owner.Layer();
        impl->colliders.push_back(&collider);

        Rigidbody* body = RegisteredBodyOn(owner);
        if (body != nullptr && !collider.isTrigger && collider.bullet->Shape->isConvex())
        {
            collider.body = body;
            body->parts.push_back(&collider);
            ReaddBody(*body);
            return;
        }

        GiveOwnObject(collider, collider.isTrigger && body != nullptr);
    }

    void PhysicsWorld::GiveOwnObject(Collider& collider, bool riding)
    {
        const Transform& transform = collider.GetTransform();
        collider.lastPosition = transform.Position();
        collider.lastRotation = transform.Rotation();
        collider.lastChange = transform.ChangeCount();
        ColliderBullet& bullet = *collider.bullet;
        bullet.Object = MakeOwnObject(collider, *bullet.Shape, collider.isTrigger, riding);
        // Posed before it is added, so its first bounds are right.
        bullet.Object->setWorldTransform(ColliderPose(transform, collider.scaledCenter));
        AddObject(impl->world, *bullet.Object, collider.lastLayer, settings);
    }

    void PhysicsWorld::SetTriggerRiding(Collider& collider, bool riding)
    {
        btCollisionObject& object = *collider.bullet->Object;
        RemoveObject(impl->world, object);
        SetMotionFlags(object, true, riding);
        AddObject(impl->world, object, collider.lastLayer, settings);
    }

    void PhysicsWorld::RemoveCollider(Collider& collider)
    {
        if (collider.physics != this)
            return;
        // Pairs go first, so a callback that disables more cannot see this one again.
        impl->leaving.clear();
        for (size_t i = 0; i < impl->pairs.size();)
        {
            if (impl->pairs[i].Involves(&collider))
            {
                impl->leaving.push_back(impl->pairs[i]);
                impl->pairs.erase(impl->pairs.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
                ++i;
        }
        std::vector<TriggerPair> exits;
        exits.swap(impl->leaving);

        std::erase(impl->colliders, &collider);
        collider.physics = nullptr;
        if (Rigidbody* body = collider.body)
        {
            std::erase(body->parts, &collider);
            collider.body = nullptr;
            if (body->physics == this)
                ReaddBody(*body);  // before the shape goes: the compound points at it
        }
        if (collider.bullet->Object)
        {
            RemoveObject(impl->world, *collider.bullet->Object);
            collider.bullet->Object.reset();
        }
        collider.bullet->Shape.reset();

        for (const TriggerPair& pair : exits)
        {
            Notify(impl->listenerClasses, TriggerEvent::Exit, *pair.A, *pair.B);
            Notify(impl->listenerClasses, TriggerEvent::Exit, *pair.B, *pair.A);
        }
    }

    // --- bodies ------------------------------------------------------------------------------

    void PhysicsWorld::AddBody(Rigidbody& body)
    {
        if (body.physics != nullptr)
            return;
        GameObject& owner = body.GetGameObject();
        body.physics = this;
        body.lastLayer = owner.Layer();
        body.depth = DepthOf(owner.GetTransform());
        body.parts.clear();
        for (Collider* collider : impl->colliders)
        {
            if (&collider->GetGameObject() != &owner || collider->isTrigger || collider->body != nullptr ||
                !collider->bullet->Shape->isConvex())
                continue;
            if (collider->bullet->Object)
            {
                RemoveObject(impl->world, *collider->bullet->Object);
                collider->bullet->Object.reset();
            }
            collider->body = &body;
            body.parts.push_back(collider);
        }

        btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, nullptr);
        body.bullet->Body = std::make_unique<btRigidBody>(info);
        btRigidBody& rigid = *body.bullet->Body;
        rigid.setUserPointer(&body);
        rigid.setUserIndex(OwnerRigidbody);
        rigid.setFriction(DefaultFriction);
        rigid.setRollingFriction(DefaultRollingFriction);
        rigid.setSpinningFriction(DefaultSpinningFriction);
        const Transform& transform = owner.GetTransform();
        body.lastPosition = transform.Position();
        body.lastRotation = transform.Rotation();
        body.lastChange = transform.ChangeCount();
        btTransform pose = MakeTransform(body.lastPosition, body.lastRotation);
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        rigid.setLinearVelocity(ToBt(body.pendingVelocity));
        rigid.setAngularVelocity(ToBt(body.pendingAngularVelocity));
        impl->bodies.push_back(&body);
        impl->bodiesUnsorted = true;
        impl->jointsToTry = true;
        ReaddBody(body);

        // Triggers on this object now ride with the body.
        for (size_t i = 0; i < impl->colliders.size(); ++i)
        {
            Collider* collider = impl->colliders[i];
            if (&collider->GetGameObject() == &owner && collider->bullet->Object && collider->isTrigger)
                SetTriggerRiding(*collider, true);
        }
    }

    void PhysicsWorld::ReaddBody(Rigidbody& body)
    {
        if (body.physics != this || !body.bullet->Body)
            return;
        btRigidBody& rigid = *body.bullet->Body;
        if (rigid.isInWorld())
            impl->world.removeRigidBody(&rigid);

        body.bullet->Compound.reset();
        btCollisionShape* shape = nullptr;
        if (body.parts.empty())
        {
            if (!body.bullet->Empty)
                body.bullet->Empty = std::make_unique<btEmptyShape>();
            shape = body.bullet->Empty.get();
        }
        else if (body.parts.size() == 1 && body.parts[0]->scaledCenter == glm::vec3(0.0f))
        {
            shape = body.parts[0]->bullet->Shape.get();
        }
        else
        {
            body.bullet->Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
            for (Collider* part : body.parts)
                body.bullet->Compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part->scaledCenter)),
                                                     part->bullet->Shape.get());
            shape = body.bullet->Compound.get();
        }
        rigid.setCollisionShape(shape);
        body.ApplyProperties();
        AddObject(impl->world, rigid, body.lastLayer, settings);
        if (!body.isKinematic)
            rigid.activate(true);
    }

    void PhysicsWorld::RemoveBody(Rigidbody& body)
    {
        if (body.physics != this)
            return;
        std::vector<Joint*> linked = body.joints;
        for (Joint* joint : linked)
        {
            if (joint->bullet->Constraint)
                impl->world.removeConstraint(joint->bullet->Constraint.get());
            joint->bullet->Constraint.reset();
            if (joint->ownBody != nullptr)
                std::erase(joint->ownBody->joints, joint);
            if (joint->otherBody != nullptr)
                std::erase(joint->otherBody->joints, joint);
            joint->ownBody = joint->otherBody = nullptr;
            if (joint->physics == this)
                ++impl->waitingJoints;
        }
        if (body.bullet->Body)
        {
            body.pendingVelocity = ToGlm(body.bullet->Body->getLinearVelocity());
            body.pendingAngularVelocity = ToGlm(body.bullet->Body->getAngularVelocity());
            if (body.bullet->Body->isInWorld())
                impl->world.removeRigidBody(body.bullet->Body.get());
            body.bullet->Body.reset();
        }
        body.bullet->Compound.reset();
        std::erase(impl->bodies, &body);
        body.physics = nullptr;
        impl->jointsToTry = true;  // another Rigidbody on a joint's object may stand in

        // Its colliders fall back to static ones; its triggers stop riding.
        std::vector<Collider*> parts;
        parts.swap(body.parts);
        GameObject& owner = body.GetGameObject();
        for (size_t i = 0; i < impl->colliders.size(); ++i)
        {
            Collider* collider = impl->colliders[i];
            if (&collider->GetGameObject() != &owner)
                continue;
            if (collider->body == &body)
            {
                collider->body = nullptr;
                GiveOwnObject(*collider, false);
            }
            else if (collider->bullet->Object && collider->isTrigger)
                SetTriggerRiding(*collider, false);
        }
    }

    // --- joints ------------------------------------------------------------------------------

    void PhysicsWorld::AddJoint(Joint& joint)
    {
        if (joint.physics != nullptr)
            return;
        joint.physics = this;
        joint.wantsBody = joint.ConnectedBody() != nullptr;
        impl->joints.push_back(&joint);
        ++impl->waitingJoints;
        impl->jointsToTry = true;
    }

    void PhysicsWorld::RemoveJoint(Joint& joint)
    {
        if (joint.physics != this)
            return;
        if (joint.bullet->Constraint)
            impl->world.removeConstraint(joint.bullet->Constraint.get());
        else
            --impl->waitingJoints;
        joint.bullet->Constraint.reset();
        if (joint.ownBody != nullptr)
            std::erase(joint.ownBody->joints, &joint);
        if (joint.otherBody != nullptr)
            std::erase(joint.otherBody->joints, &joint);
        joint.ownBody = joint.otherBody = nullptr;
        std::erase(impl->joints, &joint);
        joint.physics = nullptr;
    }

    // --- the step ----------------------------------------------------------------------------

    void PhysicsWorld::FixedStep(World& world)
    {
        const float dt = world.GetTime().DeltaTime();
        if (dt > 0.0f)
            Simulate(dt);
    }

    void PhysicsWorld::Simulate(float dt)
    {
        if (!(dt > 0.0f))
            return;
        ApplySettings(dt);
        FlushDestroyed();
        AddGrownColliders();
        PushTransforms();
        ConnectWaitingJoints();
        SweepFastBodies(dt);
        impl->dispatcher.BeginStep();
        impl->world.stepSimulation(dt, 0);
        PullPoses();
        FindTriggerPairs();
        ReportTriggers();
    }

    namespace
    {
        // The nearest solid, static or kinematic object in the way of a sweep; other moving
        // bodies and triggers are left to the solver.
        class SolidSweepResult final : public btCollisionWorld::ClosestConvexResultCallback
        {
        public:
            SolidSweepResult(const btCollisionObject& self, const btVector3& from, const btVector3& to)
                : ClosestConvexResultCallback(from, to), self(self)
            {
                const btBroadphaseProxy* proxy = self.getBroadphaseHandle();
                m_collisionFilterGroup = proxy->m_collisionFilterGroup;
                m_collisionFilterMask = proxy->m_collisionFilterMask;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override
            {
                const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return other != &self && other->hasContactResponse() && other->isStaticOrKinematicObject() &&
                       ClosestConvexResultCallback::needsCollision(proxy);
            }

        private:
            const btCollisionObject& self;
        };
    }

    // Bullet's own continuous collision skips compound shapes, which every body with an offset
    // collider has. A body that would cross more than a quarter of its thinnest side in one
    // step sweeps a sphere ahead; on a hit, the part of the motion that goes into the surface
    // past the contact is dropped, so the body slides along a thin wall instead of through it.
    void PhysicsWorld::SweepFastBodies(float dt)
    {
        for (Rigidbody* body : impl->bodies)
        {
            if (!body->continuousCollision || body->isKinematic || !body->bullet->Body)
                continue;
            btRigidBody& rigid = *body->bullet->Body;
            if (!rigid.isInWorld() || rigid.getBroadphaseHandle() == nullptr)
                continue;
            const btVector3 motion = rigid.getLinearVelocity() * dt;
            btVector3 low, high;
            rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
            const btVector3 size = high - low;
            const btScalar thinnest = std::min({size.x(), size.y(), size.z()});
            if (!(thinnest > 0.0f) || motion.length2() <= (0.25f * thinnest) * (0.25f * thinnest))
                continue;
            const btTransform& pose = rigid.getWorldTransform();
            btTransform from(pose.getBasis(), pose * ((low + high) * 0.5f));
            btTransform to(from.getBasis(), from.getOrigin() + motion);
            btSphereShape probe(0.4f * thinnest);
            SolidSweepResult hit(rigid, from.getOrigin(), to.getOrigin());
            impl->world.convexSweepTest(&probe, from, to, hit);
            if (!hit.hasHit())
                continue;
            const btScalar fraction = hit.m_closestHitFraction;
            btVector3 rest = motion * (1.0f - fraction);
            const btVector3 normal = hit.m_hitNormalWorld;
            const btScalar into = rest.dot(normal);
            if (into < 0.0f)
                rest -= normal * into;
            rigid.setLinearVelocity((motion * fraction + rest) / dt);
        }
    }

    void PhysicsWorld::ApplySettings(float dt)
    {
        Impl& state = *impl;
        if (std::abs(dt - state.lastStep) > 1e-6f)
        {
            state.lastStep = dt;
            for (Rigidbody* body : state.bodies)
                body->ApplyProperties();  // drag depends on the step
        }

        // Settings changed: new gravity for every body, new filters for every object.
        if (settings.Version() != state.settingsVersion)
        {
            state.settingsVersion = settings.Version();
            state.world.setGravity(ToBt(settings.Gravity()));
            state.world.getSolverInfo().m_numIterations = settings.SolverIterations();
            for (Collider* collider : state.colliders)
                if (collider->bullet->Object)
                    Refilter(state.world, *collider->bullet->Object, collider->lastLayer, settings);
            for (Rigidbody* body : state.bodies)
                ReaddBody(*body);
        }
    }

    void PhysicsWorld::FlushDestroyed()
    {
        // Destroyed but not yet flushed: gone from physics now, so exits come at once.
        Impl& state = *impl;
        state.removals.clear();
        state.bodyRemovals.clear();
        for (Rigidbody* body : state.bodies)
            if (body->IsDestroyed())
                state.bodyRemovals.push_back(body);
        for (Collider* collider : state.colliders)
            if (collider->IsDestroyed())
                state.removals.push_back(collider);
        for (Rigidbody* body : state.bodyRemovals)
            RemoveBody(*body);
        for (Collider* collider : state.removals)
            RemoveCollider(*collider);
    }

    void PhysicsWorld::AddGrownColliders()
    {
        if (impl->unscaled.empty())
            return;
        for (size_t i = 0; i < impl->unscaled.size();)
        {
            Collider* collider = impl->unscaled[i].Get();
            const bool gone =
                collider == nullptr || collider->IsDestroyed() || collider->physics != nullptr || !collider->IsActiveAndEnabled();
            if (!gone && ScaledToNothing(collider->GetTransform().LossyScale()))
            {
                ++i;
                continue;
            }
            impl->unscaled.erase(impl->unscaled.begin() + static_cast<std::ptrdiff_t>(i));
            if (!gone)
                AddCollider(*collider);
        }
    }

    void PhysicsWorld::PushTransforms()
    {
        Impl& state = *impl;
        for (Collider* collider : state.colliders)
        {
            btCollisionObject* object = collider->bullet->Object.get();
            if (object == nullptr)
                continue;
            const GameObject& owner = collider->GetGameObject();
            const Transform& transform = owner.GetTransform();
            if (owner.Layer() != collider->lastLayer)
            {
                collider->lastLayer = owner.Layer();
                Refilter(state.world, *object, collider->lastLayer, settings);
            }
            // Most colliders stand still: an unchanged count spares reading their pose.
            if (transform.ChangeCount() == collider->lastChange)
                continue;
            const glm::vec3 position = transform.Position();
            const glm::quat rotation = transform.Rotation();
            collider->lastChange = transform.ChangeCount();
            if (position != collider->lastPosition || rotation != collider->lastRotation)
            {
                collider->lastPosition = position;
                collider->lastRotation = rotation;
                object->setWorldTransform(ColliderPose(transform, collider->scaledCenter));
                // Static and kinematic alike: SteppedWorld leaves their bounds to this.
                state.world.updateSingleAabb(object);
            }
        }
        for (Rigidbody* body : state.bodies)
        {
            const GameObject& owner = body->GetGameObject();
            if (owner.Layer() != body->lastLayer)
            {
                body->lastLayer = owner.Layer();
                ReaddBody(*body);
            }
            const Transform& transform = owner.GetTransform();
            if (transform.ChangeCount() == body->lastChange)
                continue;
            const glm::vec3 position = transform.Position();
            const glm::quat rotation = transform.Rotation();
            body->lastChange = transform.ChangeCount();
            if (position == body->lastPosition && rotation == body->lastRotation)
                continue;
            body->lastPosition = position;
            body->lastRotation = rotation;
            btRigidBody& rigid = *body->bullet->Body;
            const btTransform pose = MakeTransform(position, rotation);
            // Kinematic: Bullet derives the velocity from the move, so it pushes what it meets.
            rigid.setWorldTransform(pose);
            if (!body->isKinematic)
                rigid.setInterpolationWorldTransform(pose);
            // A sleeping body (kinematic ones too) would keep its old pairs and never report an exit.
            rigid.activate(true);
            // Bullet refreshes an active dynamic body's bounds in the step; SteppedWorld leaves
            // kinematic ones to this.
            if (rigid.isStaticOrKinematicObject() || !rigid.isActive())
                state.world.updateSingleAabb(&rigid);
        }
    }

    void PhysicsWorld::ConnectWaitingJoints()
    {
        Impl& state = *impl;
        if (state.waitingJoints == 0 || !state.jointsToTry)
            return;
        state.jointsToTry = false;
        // False while a body is missing.
        auto bodiesOf = [](Joint& joint, Rigidbody*& ownBody, Rigidbody*& otherBody)
        {
            ownBody = joint.GetComponent<Rigidbody>();
            if (ownBody == nullptr || !ownBody->IsRegistered())
                return false;
            otherBody = joint.ConnectedBody();
            if (otherBody != nullptr ? !otherBody->IsRegistered() : joint.wantsBody)
                return false;
            return otherBody != ownBody;
        };
        for (Joint* joint : state.joints)
        {
            if (joint->bullet->Constraint)
                continue;
            Rigidbody* own = nullptr;
            Rigidbody* other = nullptr;
            if (!bodiesOf(*joint, own, other))
                continue;
            const Transform& transform = joint->GetTransform();
            btRigidBody& a = *own->bullet->Body;
            btRigidBody& b = other != nullptr ? *other->bullet->Body : btTypedConstraint::getFixedBody();
            const btTransform frameA(ToBt(joint->FrameRotation()), ToBt(joint->anchor * transform.LossyScale()));
            const btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameA;
            joint->CreateConstraint(JointEnds{a, b, frameA, frameB}, *joint->bullet);
            if (!joint->bullet->Constraint)
            {
                state.jointsToTry = true;  // both bodies are there: try again next step
                continue;
            }
            state.world.addConstraint(joint->bullet->Constraint.get(), !joint->enableCollision);
            joint->ownBody = own;
            joint->otherBody = other;
            own->joints.push_back(joint);
            if (other != nullptr)
                other->joints.push_back(joint);
            --state.waitingJoints;
        }
    }

    void PhysicsWorld::PullPoses()
    {
        // Parents first, so children land where Bullet put them.
        Impl& state = *impl;
        if (state.bodiesUnsorted)
        {
            for (Rigidbody* body : state.bodies)
                body->depth = DepthOf(body->GetTransform());
            std::stable_sort(state.bodies.begin(), state.bodies.end(),
                             [](const Rigidbody* a, const Rigidbody* b) { return a->depth < b->depth; });
            state.bodiesUnsorted = false;
        }
        for (Rigidbody* body : state.bodies)
        {
            btRigidBody& rigid = *body->bullet->Body;
            if (body->isKinematic || !rigid.isActive())
                continue;
            const btTransform& pose = rigid.getWorldTransform();
            Transform& transform = body->GetTransform();
            transform.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            body->lastPosition = transform.Position();
            body->lastRotation = transform.Rotation();
            body->lastChange = transform.ChangeCount();
        }
    }

    void PhysicsWorld::FindTriggerPairs()
    {
        // Real overlaps of this step, sorted and unique: most were tested by the dispatcher, the
        // rest (a trigger against a triangle mesh) come from contact manifolds.
        Impl& state = *impl;
        state.found.clear();
        auto add = [&](const btCollisionObject* a, int partA, const btCollisionObject* b, int partB)
        {
            Collider* first = ColliderOf(a, partA);
            Collider* second = ColliderOf(b, partB);
            if (first != nullptr && second != nullptr && &first->GetGameObject() != &second->GetGameObject())
                state.found.push_back(MakePair(first, second));
        };
        state.dispatcher.TestCandidates();
        for (const PartOverlap& overlap : state.dispatcher.Overlaps())
            add(overlap.A, overlap.PartA, overlap.B, overlap.PartB);

        const int manifolds = state.dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i)
        {
            btPersistentManifold* manifold = state.dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (!IsTriggerObject(a) && !IsTriggerObject(b))
                continue;
            // A manifold whose objects no longer overlap can keep stale points when Bullet skips
            // the pair (seen with a compound body moved out while touching another body).
            btVector3 aMin, aMax, bMin, bMax;
            a->getCollisionShape()->getAabb(a->getWorldTransform(), aMin, aMax);
            b->getCollisionShape()->getAabb(b->getWorldTransform(), bMin, bMax);
            if (!TestAabbAgainstAabb2(aMin, aMax, bMin, bMax))
                continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() <= 0.0f)
                    add(a, point.m_index0, b, point.m_index1);
            }
        }

        // Two sleepers were not tested: what they overlapped at the last step, they still do.
        if (!state.dispatcher.Resting().empty())
        {
            for (const TriggerPair& pair : state.pairs)
            {
                const btCollisionObject* a = Impl::ObjectOf(*pair.A);
                const btCollisionObject* b = Impl::ObjectOf(*pair.B);
                for (const auto& [first, second] : state.dispatcher.Resting())
                    if ((first == a && second == b) || (first == b && second == a))
                    {
                        state.found.push_back(pair);
                        break;
                    }
            }
        }
        std::sort(state.found.begin(), state.found.end());
        state.found.erase(std::unique(state.found.begin(), state.found.end()), state.found.end());
    }

    void PhysicsWorld::ReportTriggers()
    {
        // Enter, stay and exit from last step's pairs against this step's.
        Impl& state = *impl;
        state.events.clear();
        size_t oldAt = 0;
        size_t newAt = 0;
        while (oldAt < state.pairs.size() || newAt < state.found.size())
        {
            if (newAt == state.found.size() || (oldAt < state.pairs.size() && state.pairs[oldAt] < state.found[newAt]))
                state.events.push_back({TriggerEvent::Exit, state.pairs[oldAt++]});
            else if (oldAt == state.pairs.size() || state.found[newAt] < state.pairs[oldAt])
                state.events.push_back({TriggerEvent::Enter, state.found[newAt++]});
            else
            {
                state.events.push_back({TriggerEvent::Stay, state.found[newAt++]});
                ++oldAt;
            }
        }
        state.pairs.swap(state.found);

        // Callbacks may disable or remove colliders: an enter or stay whose pair has gone since
        // (its exit already reported) is dropped.
        std::vector<PendingEvent> events;
        events.swap(state.events);
        auto stillPaired = [&](const TriggerPair& pair) { return std::binary_search(state.pairs.begin(), state.pairs.end(), pair); };
        for (const PendingEvent& event : events)
        {
            for (int side = 0; side < 2; ++side)
            {
                if (event.Kind != TriggerEvent::Exit && !stillPaired(event.Pair))
                    break;
                if (side == 0)
                    Notify(state.listenerClasses, event.Kind, *event.Pair.A, *event.Pair.B);
                else
                    Notify(state.listenerClasses, event.Kind, *event.Pair.B, *event.Pair.A);
            }
        }
        if (state.events.empty())
            state.events.swap(events);  // keep the capacity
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
