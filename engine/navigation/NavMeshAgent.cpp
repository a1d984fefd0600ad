#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/ComponentRegistry.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{
    namespace
    {
        // Detour eases into the goal without ever quite reaching it.
        constexpr float ArrivalTolerance = 0.05f;
        constexpr float MinTurnSpeed = 0.05f;
        // Moving less than this in a second on the way to a destination is making no progress.
        constexpr float StuckDistance = 0.1f;
        constexpr float StuckSeconds = 1.0f;
        constexpr float PushThroughSeconds = 3.0f;

        // States in which Detour has accepted a target but has no full path for it yet.
        bool Pending(unsigned char state)
        {
            return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                   state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        }
    }

    // Covers destruction without a prior OnDisable; after OnDisable navigation is null, so the
    // agent is not unregistered twice.
    NavMeshAgent::~NavMeshAgent()
    {
        if (navigation != nullptr)
            navigation->Unregister(*this);
    }

    void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& type)
    {
        type.Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("speed", &NavMeshAgent::speed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
            .Field("obstacleAvoidanceQuality", &NavMeshAgent::obstacleAvoidanceQuality)
            .Field("isStopped", &NavMeshAgent::isStopped)
            .Field("updatePosition", &NavMeshAgent::updatePosition)
            .Field("updateRotation", &NavMeshAgent::updateRotation)
            .Field("unstick", &NavMeshAgent::unstick);
    }

    void NavMeshAgent::OnEnable()
    {
        // Designer values may be junk; clamp them before Detour sees them.
        radius = std::max(radius, 0.01f);
        height = std::max(height, 0.01f);
        speed = std::max(speed, 0.0f);
        acceleration = std::max(acceleration, 0.0f);
        avoidancePriority = std::clamp(avoidancePriority, 0, 99);
        navigation = GetWorld().GetService<NavigationWorld>();
        if (navigation == nullptr)
        {
            Log::Error("NavMeshAgent on '" + GetGameObject().Name() + "': the world has no NavigationWorld service", &GetGameObject());
            return;
        }
        navigation->Register(*this);
    }

    void NavMeshAgent::OnDisable()
    {
        if (navigation != nullptr)
            navigation->Unregister(*this);
        navigation = nullptr;
    }

    // Without a navigation world this does nothing, so setters also work on a disabled agent: the
    // field simply keeps the new value.
    void NavMeshAgent::PushParameters()
    {
        if (navigation != nullptr)
            navigation->PushParameters(*this);
    }

    void NavMeshAgent::SetSpeed(float value)
    {
        speed = std::max(value, 0.0f);
        PushParameters();
    }

    void NavMeshAgent::SetAcceleration(float value)
    {
        acceleration = std::max(value, 0.0f);
        PushParameters();
    }

    void NavMeshAgent::SetRadius(float value)
    {
        radius = std::max(value, 0.01f);
        PushParameters();
    }

    void NavMeshAgent::SetHeight(float value)
    {
        height = std::max(value, 0.01f);
        PushParameters();
    }

    void NavMeshAgent::SetAvoidancePriority(int value) { avoidancePriority = std::clamp(value, 0, 99); }

    void NavMeshAgent::SetIsStopped(bool value)
    {
        isStopped = value;
        PushParameters();
    }

    // Needs an agent that is already in the crowd. findNearestPoly can succeed and still find no
    // polygon within the search extents, which shows only as a zero ref, so status and ref are
    // both tested. A non-finite destination is rejected before it reaches Detour.
    bool NavMeshAgent::RequestTarget()
    {
        dtNavMeshQuery* query = navigation->DetourQuery();
        dtPolyRef ref = 0;
        float nearest[3];
        if (!std::isfinite(destination.x) || !std::isfinite(destination.y) || !std::isfinite(destination.z) ||
            dtStatusFailed(query->findNearestPoly(&destination.x, &navigation->QueryExtents.x, navigation->DetourCrowd()->getFilter(0),
                                                  &ref, nearest)) ||
            ref == 0)
        {
            hasDestination = false;
            return false;
        }
        pathEnd = glm::vec3(nearest[0], nearest[1], nearest[2]);
        return navigation->DetourCrowd()->requestMoveTarget(crowdIndex, ref, nearest);
    }

    // Clearing arrived first lets an agent that had reached its last goal set off again. Outside
    // the crowd the call fails and is not queued for later, though Destination() still returns the
    // point.
    bool NavMeshAgent::SetDestination(const glm::vec3& target)
    {
        destination = target;
        hasDestination = true;
        arrived = false;
        if (crowdIndex < 0)
        {
            hasDestination = false;
            return false;
        }
        return RequestTarget();
    }

    void NavMeshAgent::ClearMotion()
    {
        ResetPath();
        destination = glm::vec3(0.0f);
        velocity = glm::vec3(0.0f);
        pathEnd = glm::vec3(0.0f);
        stuckTime = 0.0f;
        stuckAnchor = glm::vec3(0.0f);
        stuckReplans = 0;
        pushThroughTime = 0.0f;
        SetIsStopped(false);
    }

    void NavMeshAgent::ResetPath()
    {
        hasDestination = false;
        arrived = false;
        if (crowdIndex >= 0)
            navigation->DetourCrowd()->resetMoveTarget(crowdIndex);
    }

    // The mesh lookup comes before any change, so a target with no polygon nearby leaves the agent
    // and its transform as they were.
    bool NavMeshAgent::Warp(const glm::vec3& target)
    {
        if (navigation == nullptr || !navigation->HasNavMesh())
            return false;
        dtCrowd* crowd = navigation->DetourCrowd();
        dtPolyRef ref = 0;
        float nearest[3];
        if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z) ||
            dtStatusFailed(
                navigation->DetourQuery()->findNearestPoly(&target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest)) ||
            ref == 0)
            return false;
        // The agent leaves the crowd before its transform jumps and joins again afterwards; the
        // result tells whether that second step gave it an index.
        navigation->RemoveFromCrowd(*this);
        GetTransform().SetPosition(glm::vec3(nearest[0], nearest[1], nearest[2]));
        navigation->AddToCrowd(*this);
        return crowdIndex >= 0;
    }

    bool NavMeshAgent::RecoverWhenStuck(const dtCrowdAgent& agent, float deltaTime)
    {
        // The crowd can press a walker against a corner of the mesh or against someone standing in
        // its way, where every velocity it samples is blocked and it rests short of its goal with a
        // valid path. After a second of that it plans again; then it pushes through the others for a
        // while (they give way, it stops avoiding); last, it is put back onto the mesh where it stands.
        pushThroughTime = std::max(0.0f, pushThroughTime - deltaTime);
        const bool walking = hasDestination && !isStopped && agent.targetState == DT_CROWDAGENT_TARGET_VALID;
        if (!walking)
        {
            stuckTime = 0.0f;
            stuckReplans = 0;
            pushThroughTime = 0.0f;
            stuckAnchor = position;
            return false;
        }
        // Progress is judged over a whole second: a blocked walker jitters on the spot.
        stuckTime += deltaTime;
        if (stuckTime < StuckSeconds)
            return false;
        stuckTime = 0.0f;
        const glm::vec3 moved = position - stuckAnchor;
        stuckAnchor = position;
        if (glm::dot(moved, moved) >= StuckDistance * StuckDistance)
        {
            stuckReplans = 0;
            return false;
        }
        switch (stuckReplans++ % 3)
        {
        case 0:
            RequestTarget();
            return false;
        case 1:
            pushThroughTime = PushThroughSeconds;
            return false;
        default:
            // Re-entering the crowd clears its steering state and asks for the destination again.
            return Warp(position);
        }
    }

    // Arrival resets Detour's target, so its state is no longer valid by then; the arrived flag
    // keeps the answer true until a new destination or ResetPath.
    bool NavMeshAgent::HasPath() const
    {
        if (!hasDestination || crowdIndex < 0)
            return false;
        if (arrived)
            return true;
        return navigation->DetourCrowd()->getAgent(crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
    }

    bool NavMeshAgent::PathPending() const
    {
        if (!hasDestination || crowdIndex < 0 || arrived)
            return false;
        return Pending(navigation->DetourCrowd()->getAgent(crowdIndex)->targetState);
    }

    // Measures from the position stored at the last crowd update. An agent outside the crowd, or
    // one whose path is pending or failed, reports infinity, so a test such as "remaining < 1"
    // cannot mistake it for being close.
    float NavMeshAgent::RemainingDistance() const
    {
        if (!hasDestination)
            return 0.0f;
        if (crowdIndex < 0)
            return std::numeric_limits<float>::infinity();
        if (arrived)
            return glm::distance(position, pathEnd);
        const dtCrowdAgent* agent = navigation->DetourCrowd()->getAgent(crowdIndex);
        // Detour's own target: the reachable end when the destination cannot be reached.
        const glm::vec3 target(agent->targetPos[0], agent->targetPos[1], agent->targetPos[2]);
        if (Pending(agent->targetState) || agent->targetState != DT_CROWDAGENT_TARGET_VALID)
            return std::numeric_limits<float>::infinity();
        // Also protects the lookup of the last corner's flags below, which would otherwise use
        // index -1.
        if (agent->ncorners == 0)
            return glm::distance(position, target);
        float total = 0.0f;
        // From (0,0,0) with corners (3,0,0) and (3,0,4) the sum is 3 + 4 = 7. If the last corner
        // is not the path's end and the target is (3,0,10), another 6 makes 13.
        glm::vec3 previous = position;
        for (int i = 0; i < agent->ncorners; ++i)
        {
            const glm::vec3 corner(agent->cornerVerts[i * 3], agent->cornerVerts[i * 3 + 1], agent->cornerVerts[i * 3 + 2]);
            total += glm::distance(previous, corner);
            previous = corner;
        }
        // Detour keeps only the next few corners; beyond them the straight line is a lower bound.
        if ((agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
            total += glm::distance(previous, target);
        return total;
    }

    void NavMeshAgent::AfterCrowdUpdate(float deltaTime)
    {
        dtCrowd* crowd = navigation->DetourCrowd();
        const dtCrowdAgent* agent = crowd->getAgent(crowdIndex);
        position = glm::vec3(agent->npos[0], agent->npos[1], agent->npos[2]);
        velocity = glm::vec3(agent->vel[0], agent->vel[1], agent->vel[2]);

        if (hasDestination && !arrived && agent->targetState == DT_CROWDAGENT_TARGET_VALID)
        {
            const bool finalStretch = agent->ncorners == 0 || (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
            if (finalStretch && RemainingDistance() <= std::max(stoppingDistance, ArrivalTolerance))
            {
                arrived = true;
                pathEnd = glm::vec3(agent->targetPos[0], agent->targetPos[1], agent->targetPos[2]);
                crowd->resetMoveTarget(crowdIndex);
            }
        }
        if (unstick && !arrived && RecoverWhenStuck(*agent, deltaTime))
            return;

        Transform& transform = GetTransform();
        if (updatePosition)
            transform.SetPosition(position);
        if (updateRotation)
        {
            const glm::vec2 flat(velocity.x, velocity.z);
            if (glm::length(flat) > MinTurnSpeed)
            {
                const glm::quat target = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
                const glm::quat current = transform.Rotation();
                const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, target)));
                const float angle = 2.0f * std::acos(cosHalf);
                const float step = glm::radians(angularSpeed) * deltaTime;
                if (angle > 1e-5f)
                    transform.SetRotation(glm::normalize(glm::slerp(current, target, std::min(1.0f, step / angle))));
            }
        }
    }
}
