#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace Engine
{
    using namespace PhysicsDetail;
    using namespace PhysicsWorldDetail;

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
            // Insertion sort: stable like std::stable_sort, without its scratch buffer, and the
            // list is nearly sorted already (bodies join at the end).
            for (size_t i = 1; i < state.bodies.size(); ++i)
            {
                Rigidbody* moving = state.bodies[i];
                size_t at = i;
                for (; at > 0 && moving->depth < state.bodies[at - 1]->depth; --at)
                    state.bodies[at] = state.bodies[at - 1];
                state.bodies[at] = moving;
            }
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
}
