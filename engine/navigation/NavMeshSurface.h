#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/INavGeometrySource.h"
#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/scene/FieldCodec.h"

#include <string>

class dtNavMesh;

namespace Engine
{
    class GameObject;
    template <class T>
    class TypeBuilder;

    // Builds the level's navmesh from its scene once the scene has loaded, and hands it to the
    // world's NavigationWorld. Ground: tops of solid BoxColliders (or else renderer bounds) on
    // walkableLayers; obstacles: the boxes on obstacleLayers. Trigger colliders are neither.
    class NavMeshSurface : public Component, public INavGeometrySource
    {
    public:
        static void Reflect(TypeBuilder<NavMeshSurface>& type);

        LayerMask WalkableLayers{-1};
        LayerMask ObstacleLayers{0};
        float AgentRadius = 0.5f;
        float AgentHeight = 2.0f;
        float AgentClimb = 0.4f;
        float AgentSlope = 45.0f;
        float CellSize = 0.3f;
        // Vertical resolution: walkers stand on the mesh, so this is how far they may float or sink.
        float CellHeight = 0.2f;
        // Only this object and its children; otherwise every object of its scene.
        bool CollectChildrenOnly = false;
        // Where the built mesh is cached; empty: the data folder of the save store, if it has one.
        std::string CacheFolder;

        // Collects, builds and sets the mesh; false (logged) when there is nothing to walk on or
        // the build fails. The previous mesh stays in place then.
        bool BuildNavMesh();
        void CollectGeometry(NavInputGeometry& out) const override;
        // False with *error naming the field when one holds junk.
        bool MakeSettings(NavBuildSettings& out, std::string* error) const;
        // The cache file this surface would use; empty when there is no writable folder.
        std::string CachePath() const;

        const NavBuildReport& LastBuild() const { return lastBuild; }

        void Start() override;
        void OnDestroy() override;

    private:
        void CollectFrom(const GameObject& object, NavInputGeometry& out) const;

        NavBuildReport lastBuild;
        const dtNavMesh* ownMesh = nullptr;  // what we set, so we only clear our own
    };
}
