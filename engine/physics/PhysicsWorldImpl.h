#pragma once

// The inside of PhysicsWorld, shared by the files that implement it: its lifetime and the
// components it holds (PhysicsWorld.cpp), the step (PhysicsWorldStep.cpp) and the queries
// (PhysicsWorldQueries.cpp). Nothing outside engine/physics includes it.

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerDispatcher.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine::PhysicsWorldDetail
{
    using namespace PhysicsDetail;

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

    inline TriggerPair MakePair(Collider* a, Collider* b)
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

    inline int32_t GroupOf(int layer) { return static_cast<int32_t>(1u << static_cast<unsigned>(layer)); }

    // The collider behind a Bullet object; part is the compound child index for bodies.
    inline Collider* ColliderOf(const btCollisionObject* object, int part)
    {
        if (object->getUserIndex() == OwnerCollider)
            return static_cast<Collider*>(object->getUserPointer());
        if (object->getUserIndex() == OwnerRigidbody)
            return static_cast<Rigidbody*>(object->getUserPointer())->PartAt(part);
        return nullptr;
    }

    inline Rigidbody* BodyOf(const btCollisionObject* object)
    {
        if (object->getUserIndex() == OwnerRigidbody)
            return static_cast<Rigidbody*>(object->getUserPointer());
        return nullptr;
    }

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
    inline void Notify(ListenerClasses& classes, TriggerEvent kind, Collider& self, Collider& other)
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

    inline void AddObject(btDiscreteDynamicsWorld& world, btCollisionObject& object, int layer, const PhysicsSettings& settings)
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

    inline void RemoveObject(btDiscreteDynamicsWorld& world, btCollisionObject& object)
    {
        if (auto* body = btRigidBody::upcast(&object))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(&object);
    }

    inline btTransform ColliderPose(const Transform& transform, const glm::vec3& scaledCenter)
    {
        btTransform pose = MakeTransform(transform.Position(), transform.Rotation());
        pose.setOrigin(pose * ToBt(scaledCenter));
        return pose;
    }

    inline Rigidbody* RegisteredBodyOn(const GameObject& object)
    {
        for (const auto& component : object.Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body != nullptr && body->IsRegistered())
                return body;
        return nullptr;
    }

    inline bool ScaledToNothing(const glm::vec3& scale) { return scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f; }

    inline int DepthOf(const Transform& transform)
    {
        int depth = 0;
        for (const Transform* at = transform.Parent(); at != nullptr; at = at->Parent())
            ++depth;
        return depth;
    }

    // Out of the world and back in: Bullet only reads group and mask when an object is added.
    inline void Refilter(btDiscreteDynamicsWorld& world, btCollisionObject& object, int layer, const PhysicsSettings& settings)
    {
        RemoveObject(world, object);
        AddObject(world, object, layer, settings);
    }

    // A trigger riding on a body moves every step; a lone one rests like any static collider.
    inline void SetMotionFlags(btCollisionObject& object, bool trigger, bool riding)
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
    inline std::unique_ptr<btCollisionObject> MakeOwnObject(Collider& collider, btCollisionShape& shape, bool trigger, bool riding)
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

namespace Engine
{
    struct PhysicsWorld::Impl
    {
        using TriggerPair = PhysicsWorldDetail::TriggerPair;
        using PendingEvent = PhysicsWorldDetail::PendingEvent;
        using ListenerClasses = PhysicsWorldDetail::ListenerClasses;
        using SteppedWorld = PhysicsWorldDetail::SteppedWorld;
        using TriggerDispatcher = PhysicsDetail::TriggerDispatcher;
        using LayeredBroadphase = PhysicsDetail::LayeredBroadphase;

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
}
