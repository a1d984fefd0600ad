#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace Engine
{
    using namespace PhysicsDetail;
    using namespace PhysicsWorldDetail;

    PhysicsWorld::PhysicsWorld(const ProjectSettings* projectSettings) : project(projectSettings), impl(std::make_unique<Impl>())
    {
        // Static objects only refresh their bounds when moved (see PushTransforms).
        impl->world.setForceUpdateAllAabbs(false);
        // Gravity and version are recorded together, so the first step does not refilter
        // everything without a change.
        impl->world.setGravity(ToBt(settings.Gravity()));
        impl->settingsVersion = settings.Version();
        impl->queryObject.setCollisionShape(&impl->querySphere);
    }

    PhysicsWorld::~PhysicsWorld()
    {
        // Components may outlive the service: detach them without callbacks.
        impl->pairs.clear();
        // Joints go before bodies because constraints refer to them, and bodies before colliders
        // because their shapes do. Each Remove call takes its entry off the list, which is what
        // ends the loops. With the pairs already cleared, RemoveCollider finds no exits to report.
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
        // Shared by all calls, so only the first component to find no service is named in the log.
        // The result is still null each time.
        static bool warned = false;
        if (physics == nullptr && !warned)
        {
            warned = true;
            Log::Warning("No PhysicsWorld service: '" + component.GetGameObject().Name() + "' and other physics components stay inert",
                         &component.GetGameObject());
        }
        return physics;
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

    // For a trigger that already has its own object; both callers check that. It is out of the
    // world while the flags change, and AddObject then refreshes the bounds of one that has become
    // kinematic.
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
        // Hand the buffer back (a callback's own removal may have left a smaller one), so the
        // next removal reuses it.
        exits.clear();
        if (impl->leaving.capacity() < exits.capacity())
            impl->leaving.swap(exits);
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

    // Rebuilds the shape from the parts list and adds the body again under lastLayer. Anything
    // that changes parts, layer or filters goes through it, and the caller must update those
    // first.
    void PhysicsWorld::ReaddBody(Rigidbody& body)
    {
        if (body.physics != this || !body.bullet->Body)
            return;
        btRigidBody& rigid = *body.bullet->Body;
        // The shape must not change while the world holds the body, since its bounds and contacts
        // belong to the old one.
        if (rigid.isInWorld())
            impl->world.removeRigidBody(&rigid);

        body.bullet->Compound.reset();
        btCollisionShape* shape = nullptr;
        if (body.parts.empty())
        {
            // Bullet does not add a body that has no shape at all; with an empty one, a Rigidbody
            // without colliders still falls and can be jointed.
            if (!body.bullet->Empty)
                body.bullet->Empty = std::make_unique<btEmptyShape>();
            shape = body.bullet->Empty.get();
        }
        else if (body.parts.size() == 1 && body.parts[0]->scaledCenter == glm::vec3(0.0f))
        {
            // A single centred part needs no compound. Hits then carry no child index, so the part
            // number is -1 instead of 0.
            shape = body.parts[0]->bullet->Shape.get();
        }
        else
        {
            // Children follow the order of the parts, which ColliderOf depends on. Each has only
            // its centre as offset, as the body's pose supplies position and rotation.
            body.bullet->Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
            for (Collider* part : body.parts)
                body.bullet->Compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part->scaledCenter)),
                                                     part->bullet->Shape.get());
            shape = body.bullet->Compound.get();
        }
        rigid.setCollisionShape(shape);
        // Comes after the new shape and before AddObject, so the body enters the world with its
        // properties already set for that shape.
        body.ApplyProperties();
        AddObject(impl->world, rigid, body.lastLayer, settings);
        // A body asleep on its old shape or layer might otherwise hang in the air after losing its
        // support.
        if (!body.isKinematic)
            rigid.activate(true);
    }

    void PhysicsWorld::RemoveBody(Rigidbody& body)
    {
        if (body.physics != this)
            return;
        // In the order they were linked (the solver's order follows); each one leaves the list.
        while (!body.joints.empty())
        {
            Joint* joint = body.joints.front();
            std::erase(body.joints, joint);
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
        body.parts.clear();  // kept for when the body comes back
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
        // Room on both ends for every joint that names them, now while the rig is being built:
        // a rag-doll whose bodies come and go reconnects its joints without growing these lists.
        for (Rigidbody* end : {joint.GetComponent<Rigidbody>(), joint.ConnectedBody()})
        {
            if (end == nullptr)
                continue;
            size_t naming = 0;
            for (const Joint* other : impl->joints)
                naming += other->GetComponent<Rigidbody>() == end || other->ConnectedBody() == end;
            end->joints.reserve(naming);
        }
    }

    void PhysicsWorld::RemoveJoint(Joint& joint)
    {
        if (joint.physics != this)
            return;
        // A joint with a constraint is not counted as waiting, so exactly one of the two branches
        // applies.
        if (joint.bullet->Constraint)
            impl->world.removeConstraint(joint.bullet->Constraint.get());
        else
            --impl->waitingJoints;
        joint.bullet->Constraint.reset();
        // Both bodies drop the joint, so that a later RemoveBody does not follow a pointer to it.
        if (joint.ownBody != nullptr)
            std::erase(joint.ownBody->joints, &joint);
        if (joint.otherBody != nullptr)
            std::erase(joint.otherBody->joints, &joint);
        joint.ownBody = joint.otherBody = nullptr;
        std::erase(impl->joints, &joint);
        joint.physics = nullptr;
    }
}
