#include "engine/navigation/NavigationWorld.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Shared size of the polygon and corner buffers on the stack. A longer route is cut at 256
        // polygons, so CalculatePath reports it as Partial.
        constexpr int MaxPathPolygons = 256;
        constexpr int QueryNodes = 2048;
        constexpr unsigned char AvoidanceFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

        bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    }

    // Values out of range are replaced, not refused: fewer than one agent becomes 1, and a zero,
    // negative or NaN radius becomes 2. The filter made here outlives every change of mesh.
    NavigationWorld::NavigationWorld(int maxAgents, float maxAgentRadius)
        : maxAgents(std::max(1, maxAgents)), maxAgentRadius(maxAgentRadius > 0.0f ? maxAgentRadius : 2.0f), filter(new dtQueryFilter())
    {
    }

    // Agents are not owned, so they are detached and not deleted. One that outlives this world is
    // left without a pointer to freed memory.
    NavigationWorld::~NavigationWorld()
    {
        for (NavMeshAgent* agent : agents)
        {
            agent->navigation = nullptr;
            agent->crowdIndex = -1;
        }
        agents.clear();
        Destroy();
        delete filter;
    }

    // Frees the crowd and query before the mesh they were initialised with. Detour's free
    // functions accept null, so a half-built setup and repeated calls are fine. Resetting each
    // agent's crowdIndex is up to the caller.
    void NavigationWorld::Destroy()
    {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(navMesh);
        crowd = nullptr;
        query = nullptr;
        navMesh = nullptr;
        byCrowdIndex.clear();
    }

    // The agents stay registered. Their index must return to -1 because AddToCrowd skips an agent
    // that still has one, which would keep it out of the next crowd.
    void NavigationWorld::ClearNavMesh()
    {
        for (NavMeshAgent* agent : agents)
            agent->crowdIndex = -1;
        Destroy();
    }

    // Empty data is refused before anything is touched, so the old mesh stays in use. Later
    // failures leave the world with no mesh, since the old one is gone by then.
    bool NavigationWorld::SetNavMesh(const NavMeshData& data, std::string* error)
    {
        auto fail = [&](const std::string& message)
        {
            if (error != nullptr)
                *error = "navmesh: " + message;
            Log::Error("navmesh: " + message);
            return false;
        };
        if (data.Empty())
            return fail("the mesh data is empty");

        ClearNavMesh();
        // The mesh gets its own copy, so data need not outlive this call. The buffer comes from
        // dtAlloc because DT_TILE_FREE_DATA has the mesh release it with dtFree after a successful
        // init.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.Bytes.size()), DT_ALLOC_PERM));
        if (bytes == nullptr)
            return fail("out of memory");
        std::memcpy(bytes, data.Bytes.data(), data.Bytes.size());
        navMesh = dtAllocNavMesh();
        if (navMesh == nullptr || dtStatusFailed(navMesh->init(bytes, static_cast<int>(data.Bytes.size()), DT_TILE_FREE_DATA)))
        {
            dtFree(bytes);  // a refused tile is not owned by the mesh
            Destroy();
            return fail("the data is not a Detour tile of this version");
        }
        query = dtAllocNavMeshQuery();
        crowd = dtAllocCrowd();
        if (query == nullptr || crowd == nullptr || dtStatusFailed(query->init(navMesh, QueryNodes)) ||
            !crowd->init(maxAgents, maxAgentRadius, navMesh))
        {
            Destroy();
            return fail("could not set up the query or the crowd");
        }

        // Detour's demo presets: quality 0 samples least, 3 most.
        dtObstacleAvoidanceParams avoidance;
        // Starting from slot 0 keeps Detour's defaults for the settings not overwritten below.
        // Quality 2, for instance, gets 7 divisions, 2 rings and depth 3.
        std::memcpy(&avoidance, crowd->getObstacleAvoidanceParams(0), sizeof avoidance);
        const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i)
        {
            avoidance.velBias = 0.5f;
            avoidance.adaptiveDivs = presets[i][0];
            avoidance.adaptiveRings = presets[i][1];
            avoidance.adaptiveDepth = presets[i][2];
            crowd->setObstacleAvoidanceParams(i, &avoidance);
        }
        // Must be sized before the agents go in, since AddToCrowd writes to it by crowd index.
        byCrowdIndex.assign(static_cast<size_t>(maxAgents), nullptr);
        for (NavMeshAgent* agent : agents)
            AddToCrowd(*agent);
        return true;
    }

    // A second call for the same agent does nothing. An agent that finds no place in the crowd
    // stays listed, so the next SetNavMesh tries it again.
    void NavigationWorld::Register(NavMeshAgent& agent)
    {
        if (std::find(agents.begin(), agents.end(), &agent) != agents.end())
            return;
        agents.push_back(&agent);
        AddToCrowd(agent);
    }

    void NavigationWorld::Unregister(NavMeshAgent& agent)
    {
        RemoveFromCrowd(agent);
        std::erase(agents, &agent);
    }

    void NavigationWorld::AddToCrowd(NavMeshAgent& agent)
    {
        if (crowd == nullptr || agent.crowdIndex >= 0)
            return;
        const glm::vec3 at = agent.GetTransform().Position();
        dtPolyRef ref = 0;
        float nearest[3] = {at.x, at.y, at.z};
        // findNearestPoly can succeed and still find nothing, which shows as a zero ref, so both
        // are tested. The search box is the crowd's own, not QueryExtents.
        if (!Finite(at) || dtStatusFailed(query->findNearestPoly(&at.x, crowd->getQueryHalfExtents(), filter, &ref, nearest)) || ref == 0)
        {
            Log::Warning("NavMeshAgent on '" + agent.GetGameObject().Name() + "' is not close enough to the navmesh; it will not move",
                         &agent.GetGameObject());
            return;
        }
        agent.avoiding = true;
        dtCrowdAgentParams params;
        FillParameters(agent, params);
        const int index = crowd->addAgent(nearest, &params);
        if (index < 0)
        {
            Log::Warning("NavMeshAgent on '" + agent.GetGameObject().Name() + "': the crowd is full (" + std::to_string(maxAgents) +
                             " agents)",
                         &agent.GetGameObject());
            return;
        }
        agent.crowdIndex = index;
        byCrowdIndex[static_cast<size_t>(index)] = &agent;
        agent.position = glm::vec3(nearest[0], nearest[1], nearest[2]);
        agent.velocity = glm::vec3(0.0f);
        if (agent.updatePosition)
            agent.GetTransform().SetPosition(agent.position);
        // A new crowd slot has no target, so an unfinished trip must be requested again after a
        // change of mesh.
        if (agent.hasDestination && !agent.arrived)
            agent.RequestTarget();
    }

    // Zeroing first gives the fields not set here a defined value. The ranges grow with the
    // clamped radius: 0.5 gives a collision query range of 6 and a path optimisation range of 15.
    // A stopped agent keeps its slot with a top speed of 0.
    void NavigationWorld::FillParameters(const NavMeshAgent& agent, dtCrowdAgentParams& params) const
    {
        std::memset(&params, 0, sizeof params);
        params.radius = std::min(agent.radius, maxAgentRadius);
        params.height = agent.height;
        params.maxAcceleration = agent.acceleration;
        params.maxSpeed = agent.isStopped ? 0.0f : agent.speed;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // Carries over the last decision of ApplyPriorities, so pushing a new speed does not turn
        // avoidance back on.
        if (agent.avoiding)
            params.updateFlags |= AvoidanceFlags;
        params.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(agent.obstacleAvoidanceQuality, 0, 3));
        params.separationWeight = 2.0f;
        params.userData = const_cast<NavMeshAgent*>(&agent);
    }

    void NavigationWorld::PushParameters(const NavMeshAgent& agent)
    {
        if (crowd == nullptr || agent.crowdIndex < 0)
            return;
        dtCrowdAgentParams params;
        FillParameters(agent, params);
        crowd->updateAgentParameters(agent.crowdIndex, &params);
    }

    void NavigationWorld::RemoveFromCrowd(NavMeshAgent& agent)
    {
        if (agent.crowdIndex < 0)
            return;
        if (crowd != nullptr)
        {
            crowd->removeAgent(agent.crowdIndex);
            // Detour can give this index to another agent, and neighbour lists may still name it
            // until the next step, so the slot must not keep the old pointer.
            byCrowdIndex[static_cast<size_t>(agent.crowdIndex)] = nullptr;
        }
        agent.crowdIndex = -1;
        agent.velocity = glm::vec3(0.0f);
    }

    void NavigationWorld::ApplyPriorities()
    {
        // Detour avoids every neighbour alike. An agent with no neighbour at least as important
        // as itself stops avoiding and separating, so the less important ones give way to it.
        for (NavMeshAgent* agent : agents)
        {
            if (agent->crowdIndex < 0)
                continue;
            dtCrowdAgent* detourAgent = crowd->getEditableAgent(agent->crowdIndex);
            bool yields = detourAgent->nneis == 0;
            for (int i = 0; i < detourAgent->nneis && !yields; ++i)
            {
                const NavMeshAgent* other = byCrowdIndex[static_cast<size_t>(detourAgent->neis[i].idx)];
                yields = other != nullptr && other->EffectivePriority() <= agent->EffectivePriority();
            }
            // Steered at no speed, Detour clamps whatever avoidance and separation would give to
            // zero: a standing agent spares the sampling. Without a target its last speed still
            // counts, so it keeps dodging.
            const bool standing = detourAgent->params.maxSpeed <= 0.0f && detourAgent->targetState != DT_CROWDAGENT_TARGET_NONE &&
                                  detourAgent->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
            yields = yields && !standing;
            if (yields != agent->avoiding)
            {
                agent->avoiding = yields;
                if (yields)
                    detourAgent->params.updateFlags |= AvoidanceFlags;
                else
                    detourAgent->params.updateFlags &= static_cast<unsigned char>(~AvoidanceFlags);
            }
        }
    }

    void NavigationWorld::AfterUpdate(World& world) { Tick(world.GetTime().DeltaTime()); }

    // Flags have to be set before the update that uses them, and agents read back after it. The
    // negated test turns away a NaN time step along with zero and negative ones.
    void NavigationWorld::Tick(float deltaTime)
    {
        if (crowd == nullptr || !(deltaTime > 0.0f))
            return;
        ApplyPriorities();
        crowd->update(deltaTime, nullptr);
        for (NavMeshAgent* agent : agents)
            if (agent->crowdIndex >= 0)
                agent->AfterCrowdUpdate(deltaTime);
    }

    bool NavigationWorld::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const
    {
        hit = NavMeshHit{};
        if (query == nullptr || !Finite(point) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance))
            return false;
        const float extents[3] = {maxDistance, maxDistance, maxDistance};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(&point.x, extents, filter, &ref, nearest)) || ref == 0)
            return false;
        const glm::vec3 found(nearest[0], nearest[1], nearest[2]);
        const float distance = glm::distance(point, found);
        // The search box reaches further into its corners than the sphere asked for.
        if (distance > maxDistance)
            return false;
        hit.Position = found;
        hit.Normal = glm::vec3(0, 1, 0);
        hit.Distance = distance;
        hit.Hit = true;
        return true;
    }

    // Both ends are snapped to the mesh within QueryExtents, so the corners run between the
    // snapped points. findPath gives a corridor of polygons, and findStraightPath pulls it tight
    // into corners.
    bool NavigationWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const
    {
        path.Corners.clear();
        path.Status = NavMeshPathStatus::Invalid;
        if (query == nullptr || !Finite(from) || !Finite(to))
            return false;
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        if (dtStatusFailed(query->findNearestPoly(&from.x, &QueryExtents.x, filter, &startRef, start)) || startRef == 0 ||
            dtStatusFailed(query->findNearestPoly(&to.x, &QueryExtents.x, filter, &endRef, end)) || endRef == 0)
            return false;

        dtPolyRef polys[MaxPathPolygons];
        int polyCount = 0;
        if (dtStatusFailed(query->findPath(startRef, endRef, start, end, filter, polys, &polyCount, MaxPathPolygons)) || polyCount == 0)
            return false;
        float target[3] = {end[0], end[1], end[2]};
        // Detour returns the best corridor it has when the goal is out of reach or the buffer
        // fills up, so the last polygon is what tells. The end is then moved onto that polygon to
        // keep it inside the corridor.
        const bool partial = polys[polyCount - 1] != endRef;
        if (partial)
            query->closestPointOnPoly(polys[polyCount - 1], end, target, nullptr);

        float corners[MaxPathPolygons * 3];
        int cornerCount = 0;
        if (dtStatusFailed(
                query->findStraightPath(start, target, polys, polyCount, corners, nullptr, nullptr, &cornerCount, MaxPathPolygons)))
            return false;
        for (int i = 0; i < cornerCount; ++i)
            path.Corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        path.Status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
        return true;
    }

    bool NavigationWorld::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const
    {
        hit = NavMeshHit{};
        if (query == nullptr || !Finite(from) || !Finite(to))
            return false;
        dtPolyRef startRef = 0;
        float start[3];
        if (dtStatusFailed(query->findNearestPoly(&from.x, &QueryExtents.x, filter, &startRef, start)) || startRef == 0)
        {
            // Starting off the mesh blocks at once.
            hit.Position = from;
            hit.Hit = true;
            return true;
        }
        float t = 0.0f;
        float normal[3] = {0, 0, 0};
        dtPolyRef polys[MaxPathPolygons];
        int polyCount = 0;
        if (dtStatusFailed(query->raycast(startRef, start, &to.x, filter, &t, normal, polys, &polyCount, MaxPathPolygons)))
            return false;
        const glm::vec3 origin(start[0], start[1], start[2]);
        // Detour gives the hit as a fraction of the way, and a huge value when nothing was hit, so
        // 1 or more means the end was reached. Position and Distance are filled in although the
        // result is false.
        if (t >= 1.0f)
        {
            hit.Position = to;
            hit.Distance = glm::distance(origin, to);
            return false;
        }
        hit.Position = origin + (to - origin) * t;
        hit.Normal = glm::vec3(normal[0], normal[1], normal[2]);
        hit.Distance = glm::distance(origin, hit.Position);
        hit.Hit = true;
        return true;
    }
}
