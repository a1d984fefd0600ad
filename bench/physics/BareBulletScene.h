/*
 * Runs a small Bullet world of dynamic bodies, static boxes and trigger boxes, and tracks which
 * objects touch a trigger from one step to the next. Callers add bodies and statics first and then
 * call StepOnce repeatedly. Each step simulates, copies the poses of awake bodies, collects
 * touching trigger pairs from the contact manifolds and compares them with the sorted list of the
 * previous step. The differences go into a running count that callers read to keep the work alive.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Bare Bullet set up and stepped the way our physics layer does it: same configuration, shapes,
// friction and damping, and the same per-step work (read back moving bodies, find real trigger
// overlaps, diff them against the last step). Benchmarks run it beside the engine's own scene.
class BareBulletScene
{
public:
    // Other benchmarks cast their own shape enums to this one, so the order must not change on one
    // side alone.
    enum class Shape
    {
        Box,
        Sphere,
        Capsule,
    };

    // Two touching objects, stored with the lower address in A so that a pair looks the same in
    // each step. The ordering serves the sort and the binary searches in StepOnce.
    struct Pair
    {
        const btCollisionObject* A;
        const btCollisionObject* B;
        bool operator<(const Pair& other) const { return A != other.A ? A < other.A : B < other.B; }
        bool operator==(const Pair& other) const { return A == other.A && B == other.B; }
    };

    explicit BareBulletScene(float step) : step(step)
    {
        // Bullet then refreshes bounding boxes only for active objects, so sleeping bodies and
        // statics cost nothing there.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    ~BareBulletScene()
    {
        // The world is destroyed after the object lists, so the objects must leave it here or it
        // would be left holding dangling pointers.
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        for (auto& object : statics)
            world.removeCollisionObject(object.get());
    }

    void AddBody(Shape kind, const btVector3& at)
    {
        btCollisionShape* shape = nullptr;
        // The capsule's 0.6 is the part between the cap centres; with two radii of 0.4 the whole
        // is 1.4 high. Only the box gets a margin, as Bullet uses the radius as the margin of
        // spheres and capsules.
        if (kind == Shape::Box)
        {
            shape = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
            shape->setMargin(0.04f);
        }
        else if (kind == Shape::Sphere)
            shape = new btSphereShape(0.5f);
        else
            shape = new btCapsuleShape(0.4f, 0.6f);
        // The list owns the shape; the body only points to it.
        shapes.emplace_back(shape);
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setFriction(0.6f);
        body->setRollingFriction(0.05f);
        body->setSpinningFriction(0.05f);
        // Bullet multiplies the spin by (1 - damping)^step, so this value makes one step scale it
        // by exactly 1 / (1 + 0.05 * step). For a step of 0.02 the damping is about 0.0487 and the
        // factor 1 / 1.001. The step must be above zero.
        body->setDamping(0.0f, 1.0f - std::pow(1.0f / (1.0f + step * 0.05f), 1.0f / step));
        world.addRigidBody(body.get(), 1, -1);
        bodies.push_back(std::move(body));
        // Keeps one pose for each body at the same index, and keeps the allocation out of
        // StepOnce.
        poses.resize(bodies.size());
    }

    // Takes ownership of shape, so callers pass a new one each time.
    void AddStatic(btBoxShape* shape, const btVector3& at, bool trigger)
    {
        shape->setMargin(0.04f);
        shapes.emplace_back(shape);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setFriction(0.6f);
        object->setRollingFriction(0.05f);
        object->setSpinningFriction(0.05f);
        // A trigger still produces contact points but pushes nothing. StepOnce recognises triggers
        // by this same flag.
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Bullet skips pairs in which both objects sleep, so floor and triggers are not tested
        // against each other.
        object->forceActivationState(ISLAND_SLEEPING);
        // Shape and transform must be set by now, because Bullet computes the broadphase box on
        // adding.
        world.addCollisionObject(object.get(), 1, -1);
        statics.push_back(std::move(object));
    }

    void StepOnce()
    {
        // With 0 substeps Bullet takes one step of exactly this length instead of splitting or
        // saving up time.
        world.stepSimulation(step, 0);
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive())
                poses[i] = bodies[i]->getWorldTransform();
        found.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            // Passes over pairs in which neither object is a trigger.
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            // A manifold can hold points that are near but still apart, so only a distance of zero
            // or less counts, and one such point is enough.
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() <= 0.0f)
                {
                    found.push_back(a < b ? Pair{a, b} : Pair{b, a});
                    break;
                }
        }
        // The sorted order is needed by unique, by the searches below and, after the swap, by the
        // next step.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        // A new pair adds 2 and a continuing one 1; a pair that has ended adds 2 in the next loop.
        // Touching for three steps and then parting gives 2 + 1 + 1 + 2 = 6.
        for (const Pair& pair : found)
            events += std::binary_search(pairs.begin(), pairs.end(), pair) ? 1 : 2;
        for (const Pair& pair : pairs)
            events += std::binary_search(found.begin(), found.end(), pair) ? 0 : 2;
        // This step's pairs become the previous ones, and the old buffer is reused for the next
        // search.
        pairs.swap(found);
    }

    // Trigger enters and exits seen so far (kept so the work cannot be optimised away).
    long Events() const { return events; }

private:
    float step;
    // The world keeps pointers to the four members from here on, so they must be declared before
    // it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Declared before bodies and statics so that the shapes are destroyed after the objects using
    // them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<btTransform> poses;
    std::vector<Pair> pairs;
    std::vector<Pair> found;
    long events = 0;
};
