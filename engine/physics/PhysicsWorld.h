#pragma once

#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>

namespace Engine
{
    class Collider;
    class Joint;
    class ProjectSettings;
    class Rigidbody;

    // The physics of one world, on Bullet. Each fixed step it pushes moved and kinematic
    // Transforms into Bullet, steps once, writes dynamic bodies' poses back to their Transforms
    // and then reports trigger enter/stay/exit. Add it with World::AddService before any collider
    // is enabled.
    class PhysicsWorld : public IFrameHook
    {
    public:
        static constexpr int32_t AllLayers = -1;
        // Everything but layer 2, "Ignore Raycast".
        static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);

        explicit PhysicsWorld(const ProjectSettings* project = nullptr);
        ~PhysicsWorld() override;
        PhysicsWorld(const PhysicsWorld&) = delete;
        PhysicsWorld& operator=(const PhysicsWorld&) = delete;

        PhysicsSettings& Settings() { return settings; }
        const PhysicsSettings& Settings() const { return settings; }
        const ProjectSettings* Project() const { return project; }

        void FixedStep(World& world) override;
        // One step of dt seconds outside the frame loop (tools, benchmarks).
        void Simulate(float dt);

        // Nearest hit along the ray within maxDistance; direction need not be unit length.
        bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = 1.0e5f,
                     int32_t layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
        // Raycast against these colliders only. Given every collider within maxDistance of the
        // origin (an OverlapSphere there finds them), it returns what Raycast would, without the
        // broadphase: a fan of rays from one point pays for one query instead of one per ray.
        bool RaycastAmong(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                          std::span<Collider* const> candidates);
        // Every collider the ray crosses, nearest first, one hit per collider; when more than the
        // buffer holds, the nearest ones. Returns the number written.
        int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::span<RaycastHit> results, float maxDistance = 1.0e5f,
                       int32_t layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
        // Colliders that really overlap the sphere, at most results.size(). Returns the number written.
        int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results, int32_t layerMask = AllLayers,
                          QueryTriggers triggers = QueryTriggers::Ignore);

        int ColliderCount() const;
        int BodyCount() const;
        int TriggerPairCount() const;
        // Length of the last step (the fixed step until one ran); drag is converted with it.
        float StepSeconds() const;

        // Called by the components.
        void AddCollider(Collider& collider);
        void RemoveCollider(Collider& collider);
        void AddBody(Rigidbody& body);
        void RemoveBody(Rigidbody& body);
        // Re-adds a body whose mass, kinematic flag or shape changed.
        void ReaddBody(Rigidbody& body);
        void AddJoint(Joint& joint);
        void RemoveJoint(Joint& joint);

        // The physics world of the object's world, or null (logged once) when none was added.
        static PhysicsWorld* Of(const Component& component);

    private:
        struct Impl;
        // A collider without a body gets its own object; riding: a trigger moved with a body.
        void GiveOwnObject(Collider& collider, bool riding);
        void SetTriggerRiding(Collider& collider, bool riding);
        // The steps of Simulate, in order.
        void ApplySettings(float dt);
        void FlushDestroyed();
        void AddGrownColliders();
        void PushTransforms();
        void ConnectWaitingJoints();
        void SweepFastBodies(float dt);
        void PullPoses();
        void FindTriggerPairs();
        void ReportTriggers();

        PhysicsSettings settings;
        const ProjectSettings* project;
        std::unique_ptr<Impl> impl;
    };
}
