#pragma once

// The bare-Detour side of the navigation benchmarks: the same crowd our NavMeshAgents make,
// built with direct Detour calls.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include <cstring>

namespace BareDetour
{
    // Agents start in a block on one side of the 60 x 40 test floor and cross to the other.
    inline glm::vec3 AgentStart(int i)
    {
        return glm::vec3(-25.0f + static_cast<float>(i % 10) * 1.5f, 0.0f, -12.0f + static_cast<float>(i / 10) * 2.5f);
    }
    inline glm::vec3 AgentGoal(int i)
    {
        return glm::vec3(25.0f - static_cast<float>(i % 10) * 1.5f, 0.0f, 12.0f - static_cast<float>(i / 10) * 2.5f);
    }

    // A crowd with the settings of our best avoidance preset, agentCount agents heading for their goals.
    inline dtCrowd* MakeCrowd(dtNavMesh* mesh, const dtNavMeshQuery* query, int agentCount)
    {
        dtCrowd* crowd = dtAllocCrowd();
        crowd->init(256, 2.0f, mesh);
        dtObstacleAvoidanceParams avoidance;
        std::memcpy(&avoidance, crowd->getObstacleAvoidanceParams(0), sizeof avoidance);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 7;
        avoidance.adaptiveRings = 3;
        avoidance.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(3, &avoidance);
        for (int i = 0; i < agentCount; ++i)
        {
            dtCrowdAgentParams params{};
            params.radius = 0.5f;
            params.height = 2.0f;
            params.maxAcceleration = 8.0f;
            params.maxSpeed = 3.5f;
            params.collisionQueryRange = 6.0f;
            params.pathOptimizationRange = 15.0f;
            params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                                 DT_CROWD_SEPARATION;
            params.obstacleAvoidanceType = 3;
            params.separationWeight = 2.0f;
            const glm::vec3 start = AgentStart(i), goal = AgentGoal(i);
            float nearest[3];
            dtPolyRef ref = 0;
            query->findNearestPoly(&start.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
            const int index = crowd->addAgent(nearest, &params);
            query->findNearestPoly(&goal.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
            crowd->requestMoveTarget(index, ref, nearest);
        }
        return crowd;
    }
}
