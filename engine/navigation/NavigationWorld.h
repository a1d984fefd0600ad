#pragma once

#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgentParams;

namespace Engine
{
    class NavMeshAgent;
    class NavMeshData;
    struct NavMeshHit;
    struct NavMeshPath;

    // The world's navmesh, its query object and the crowd that moves every NavMeshAgent.
    // Add it with World::AddService; the crowd steps after the components' Update each frame.
    class NavigationWorld : public IFrameHook
    {
    public:
        explicit NavigationWorld(int maxAgents = 256, float maxAgentRadius = 2.0f);
        ~NavigationWorld() override;
        NavigationWorld(const NavigationWorld&) = delete;
        NavigationWorld& operator=(const NavigationWorld&) = delete;

        // Replaces the mesh; agents already enabled are put back on the new one where they stand.
        bool SetNavMesh(const NavMeshData& data, std::string* error = nullptr);
        void ClearNavMesh();
        bool HasNavMesh() const { return navMesh != nullptr; }

        // Nearest point on the mesh (any area) within maxDistance of point.
        bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const;
        // Corners of the shortest path; Partial when the target cannot be reached.
        bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;
        // Walks the mesh surface from from towards to; true when an edge stopped it first.
        bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const;

        // How far above/below and around a point the mesh is searched for a start or end poly.
        glm::vec3 QueryExtents{2.0f, 4.0f, 2.0f};

        void AfterUpdate(World& world) override;
        // One crowd step: priorities, Detour's update, then agents copy their state back.
        void Tick(float deltaTime);

        int MaxAgents() const { return maxAgents; }
        float MaxAgentRadius() const { return maxAgentRadius; }
        size_t AgentCount() const { return agents.size(); }

        // For tools and benchmarks; null until a mesh is set.
        dtNavMesh* DetourNavMesh() const { return navMesh; }
        dtNavMeshQuery* DetourQuery() const { return query; }
        dtCrowd* DetourCrowd() const { return crowd; }

    private:
        friend class NavMeshAgent;
        void Register(NavMeshAgent& agent);
        void Unregister(NavMeshAgent& agent);
        void AddToCrowd(NavMeshAgent& agent);
        void RemoveFromCrowd(NavMeshAgent& agent);
        void FillParameters(const NavMeshAgent& agent, dtCrowdAgentParams& params) const;
        void PushParameters(const NavMeshAgent& agent);
        void ApplyPriorities();
        void Destroy();

        int maxAgents;
        float maxAgentRadius;
        dtNavMesh* navMesh = nullptr;
        dtNavMeshQuery* query = nullptr;
        dtCrowd* crowd = nullptr;
        dtQueryFilter* filter = nullptr;
        std::vector<NavMeshAgent*> agents;
        std::vector<NavMeshAgent*> byCrowdIndex;
    };
}
