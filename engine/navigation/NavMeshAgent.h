#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

struct dtCrowdAgent;

namespace Engine
{
    class NavigationWorld;
    template <class T>
    class TypeBuilder;

    // Moves its object over the navmesh with the world's crowd: steering, avoidance of other
    // agents, and arrival within the stopping distance. Needs a NavigationWorld service.
    class NavMeshAgent : public Component
    {
    public:
        ~NavMeshAgent() override;

        static void Reflect(TypeBuilder<NavMeshAgent>& type);

        // False when the agent is not on a mesh or the point is nowhere near one.
        bool SetDestination(const glm::vec3& target);
        const glm::vec3& Destination() const { return destination; }
        void ResetPath();
        // Forgets every trace of earlier walks (destination, velocity, being stuck, stopped), so a
        // pooled walker starts like a new one.
        void ClearMotion();
        // Moves the agent at once to the nearest mesh point; false when there is none nearby.
        bool Warp(const glm::vec3& position);

        float Speed() const { return speed; }
        void SetSpeed(float value);
        float Acceleration() const { return acceleration; }
        void SetAcceleration(float value);
        float AngularSpeed() const { return angularSpeed; }  // degrees per second
        void SetAngularSpeed(float value) { angularSpeed = value < 0.0f ? 0.0f : value; }
        float StoppingDistance() const { return stoppingDistance; }
        void SetStoppingDistance(float value) { stoppingDistance = value < 0.0f ? 0.0f : value; }
        float Radius() const { return radius; }
        void SetRadius(float value);
        float Height() const { return height; }
        void SetHeight(float value);
        // 0 is the most important, 99 the least: an agent only gives way to agents at least as important.
        int AvoidancePriority() const { return avoidancePriority; }
        void SetAvoidancePriority(int value);
        bool IsStopped() const { return isStopped; }
        bool Unsticks() const { return unstick; }
        void SetUnstick(bool value) { unstick = value; }
        void SetIsStopped(bool value);
        bool UpdatePosition() const { return updatePosition; }
        void SetUpdatePosition(bool value) { updatePosition = value; }
        bool UpdateRotation() const { return updateRotation; }
        void SetUpdateRotation(bool value) { updateRotation = value; }

        bool IsOnNavMesh() const { return crowdIndex >= 0; }
        glm::vec3 Velocity() const { return velocity; }
        glm::vec3 NextPosition() const { return position; }
        bool HasPath() const;
        bool PathPending() const;
        // Along the path; 0 with no destination; infinite while the path is still being found.
        float RemainingDistance() const;

        void OnEnable() override;
        void OnDisable() override;

    private:
        friend class NavigationWorld;
        void PushParameters();
        void AfterCrowdUpdate(float deltaTime);
        bool RequestTarget();
        // True when it put the agent back onto the mesh (its state is then fresh).
        bool RecoverWhenStuck(const dtCrowdAgent& agent, float deltaTime);

        NavigationWorld* navigation = nullptr;
        int crowdIndex = -1;
        glm::vec3 destination{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 position{0.0f};
        glm::vec3 pathEnd{0.0f};  // the destination as snapped onto the mesh
        bool hasDestination = false;
        bool arrived = false;
        float stuckTime = 0.0f;
        glm::vec3 stuckAnchor{0.0f};
        int stuckReplans = 0;
        float pushThroughTime = 0.0f;  // while above 0, counts as more important than anyone
        int EffectivePriority() const { return pushThroughTime > 0.0f ? -1 : avoidancePriority; }

        float radius = 0.5f;
        float height = 2.0f;
        float speed = 3.5f;
        float acceleration = 8.0f;
        float angularSpeed = 120.0f;
        float stoppingDistance = 0.0f;
        int avoidancePriority = 50;
        int obstacleAvoidanceQuality = 3;  // 0..3, Detour's sampling presets
        bool isStopped = false;
        bool updatePosition = true;
        bool updateRotation = true;
        // Walkers that queue among others (customers) get themselves out of a jam; hunters and
        // zombies, whose goals move, leave that to their own logic.
        bool unstick = false;
        bool avoiding = true;  // avoidance and separation currently on in the crowd
    };
}
