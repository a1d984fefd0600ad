/*
 * Turns scene objects into navmesh input, has it built or loaded from a cache, and installs the
 * result in the world's NavigationWorld. Start runs BuildNavMesh, which validates the settings,
 * collects geometry by walking the object tree, picks a cache path and then builds. The installed
 * mesh is touched only at the last step, so earlier failures leave it alone. A pointer to the mesh
 * set here is remembered so that OnDestroy can tell whether it is still the current one.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/KeyValueStore.h"

#include <cmath>
#include <filesystem>

namespace Engine
{
    namespace
    {
        // The solid box collider that stands for the object, if any; triggers are volumes, not ground.
        const BoxCollider* SolidBox(const GameObject& object)
        {
            // The first enabled non-trigger box in component order stands for the whole object;
            // later ones are not looked at.
            for (BoxCollider* box : object.GetComponents<BoxCollider>())
                if (box->Enabled() && !box->IsTrigger())
                    return box;
            return nullptr;
        }

        // Used when SolidBox finds nothing. Empty bounds are skipped because they have no top face
        // or volume to add.
        const MeshRenderer* EnabledRenderer(const GameObject& object)
        {
            for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>())
                if (renderer->Enabled() && !renderer->WorldBounds().IsEmpty())
                    return renderer;
            return nullptr;
        }

        // Rotation about the vertical axis only: navmesh obstacles stand upright.
        float YawDegrees(const glm::quat& rotation)
        {
            // Yaw is read from where the forward axis lands on the ground plane: a 90 degree turn
            // sends (0,0,1) to (1,0,0), and atan2(1, 0) gives 90.
            const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
            if (forward.x * forward.x + forward.z * forward.z > 1e-6f)
                return glm::degrees(std::atan2(forward.x, forward.z));
            // Forward points almost straight up or down here, so its ground direction is mostly
            // noise. The right axis is used instead: the same 90 degree turn sends it to (0,0,-1),
            // and atan2(1, 0) is again 90.
            const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
            return glm::degrees(std::atan2(-right.z, right.x));
        }

        // Recast takes a triangle as walkable by its winding; keep the normal pointing up.
        void AddUpTriangle(NavInputGeometry& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
        {
            // With a = (0,0,0), b = (0,0,1), c = (1,0,1) the cross product's y is 1 and the order
            // is kept; with b and c exchanged it is -1 and they are swapped back. A vertical
            // triangle gives 0 and keeps its order.
            if (glm::cross(b - a, c - a).y >= 0.0f)
                out.AddTriangle(a, b, c);
            else
                out.AddTriangle(a, c, b);
        }

        // Splits along the diagonal from corner 0 to corner 2, so the corners must run around the
        // rim in order, in either direction.
        void AddQuad(NavInputGeometry& out, const glm::vec3 corners[4])
        {
            AddUpTriangle(out, corners[0], corners[1], corners[2]);
            AddUpTriangle(out, corners[0], corners[2], corners[3]);
        }

        // Both ends are included; NaN and infinities are refused.
        bool InRange(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }
    }

    void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& type)
    {
        // These strings are the names the fields are registered under. MakeSettings uses the same
        // spellings in its errors, so keep the two in step.
        type.Field("walkableLayers", &NavMeshSurface::WalkableLayers)
            .Field("obstacleLayers", &NavMeshSurface::ObstacleLayers)
            .Field("agentRadius", &NavMeshSurface::AgentRadius)
            .Field("agentHeight", &NavMeshSurface::AgentHeight)
            .Field("agentClimb", &NavMeshSurface::AgentClimb)
            .Field("agentSlope", &NavMeshSurface::AgentSlope)
            .Field("cellSize", &NavMeshSurface::CellSize)
            .Field("cellHeight", &NavMeshSurface::CellHeight)
            .Field("collectChildrenOnly", &NavMeshSurface::CollectChildrenOnly);
    }

    // Checks each value before writing to out, and stops at the first bad one with out untouched.
    // An AgentRadius of 60 yields "agentRadius is 60.000000; it must lie in 0.000000 ..
    // 50.000000".
    bool NavMeshSurface::MakeSettings(NavBuildSettings& out, std::string* error) const
    {
        struct Check
        {
            const char* Name;
            float Value;
            float Low;
            float High;
        };
        // Radius, climb and slope may be 0, but the height and both cell sizes may not: Recast
        // measures in cells, and a cell of size 0 gives no grid.
        const Check checks[] = {{"agentRadius", AgentRadius, 0.0f, 50.0f}, {"agentHeight", AgentHeight, 0.01f, 100.0f},
                                {"agentClimb", AgentClimb, 0.0f, 100.0f},  {"agentSlope", AgentSlope, 0.0f, 90.0f},
                                {"cellSize", CellSize, 0.01f, 10.0f},      {"cellHeight", CellHeight, 0.01f, 10.0f}};
        for (const Check& check : checks)
        {
            if (!InRange(check.Value, check.Low, check.High))
            {
                if (error != nullptr)
                    *error = std::string(check.Name) + " is " + std::to_string(check.Value) + "; it must lie in " +
                             std::to_string(check.Low) + " .. " + std::to_string(check.High);
                return false;
            }
        }
        // Starting from a fresh object puts any setting not assigned below back to its default,
        // whatever the caller passed in.
        out = NavBuildSettings{};
        out.AgentRadius = AgentRadius;
        out.AgentHeight = AgentHeight;
        out.AgentMaxClimb = AgentClimb;
        out.AgentMaxSlope = AgentSlope;
        out.CellSize = CellSize;
        out.CellHeight = CellHeight;
        return true;
    }

    // Adds the object first, then recurses into its children. An inactive object ends its whole
    // branch, while one on neither layer mask is merely skipped and its children are still
    // visited. An object on both masks adds ground and an obstacle.
    void NavMeshSurface::CollectFrom(const GameObject& object, NavInputGeometry& out) const
    {
        if (!object.ActiveInHierarchy())
            return;
        const int layer = object.Layer();
        const bool walkable = WalkableLayers.Includes(layer);
        const bool obstacle = ObstacleLayers.Includes(layer);
        if (walkable || obstacle)
        {
            const Transform& transform = object.GetTransform();
            if (const BoxCollider* box = SolidBox(object))
            {
                // Without abs, a negative height would put the top face at the bottom of the box.
                const glm::vec3 half = glm::abs(box->Size()) * 0.5f;
                if (walkable)
                {
                    // The top face through the full transform, so a tilted box makes a ramp.
                    const glm::mat4& toWorld = transform.LocalToWorldMatrix();
                    const glm::vec3 c = box->Center();
                    glm::vec3 corners[4];
                    // Walks around the rim in the order AddQuad needs. A box of size (4, 1, 2)
                    // centred on 0 has half (2, 0.5, 1), so its first corner is (-2, 0.5, -1)
                    // before the transform.
                    const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
                    for (int i = 0; i < 4; ++i)
                        corners[i] =
                            glm::vec3(toWorld * glm::vec4(c + glm::vec3(signs[i][0] * half.x, half.y, signs[i][1] * half.z), 1.0f));
                    AddQuad(out, corners);
                }
                // Obstacles keep only the yaw, so any tilt is dropped. The scale is applied by
                // hand: size 2 at scale 3 gives a half extent of 1 * 3 = 3.
                if (obstacle)
                    out.AddBox(transform.TransformPoint(box->Center()), half * glm::abs(transform.LossyScale()),
                               YawDegrees(transform.Rotation()));
            }
            else if (const MeshRenderer* renderer = EnabledRenderer(object))
            {
                const Bounds bounds = renderer->WorldBounds();
                if (walkable)
                {
                    // The bounds are already in world space, so no matrix is applied here and the
                    // obstacle below needs no yaw.
                    const glm::vec3 corners[4] = {{bounds.Min.x, bounds.Max.y, bounds.Min.z},
                                                  {bounds.Min.x, bounds.Max.y, bounds.Max.z},
                                                  {bounds.Max.x, bounds.Max.y, bounds.Max.z},
                                                  {bounds.Max.x, bounds.Max.y, bounds.Min.z}};
                    AddQuad(out, corners);
                }
                // A flat mesh (a plane) has no height to block with.
                if (obstacle && bounds.Size().y > 0.0f)
                    out.AddBox(bounds.Center(), bounds.Extents());
            }
        }
        for (const Transform* child : object.GetTransform().Children())
            CollectFrom(child->GetGameObject(), out);
    }

    void NavMeshSurface::CollectGeometry(NavInputGeometry& out) const
    {
        const Scene* scene = GetGameObject().GetScene();
        // An object without a scene has no roots to walk, so it falls back to its own branch.
        if (CollectChildrenOnly || scene == nullptr)
        {
            CollectFrom(GetGameObject(), out);
            return;
        }
        for (const GameObject* root : scene->RootObjects())
            CollectFrom(*root, out);
    }

    // An explicit CacheFolder wins; otherwise a "navmesh" folder beside the store's file is used.
    // An empty result tells BuildNavMesh to build without a cache.
    std::string NavMeshSurface::CachePath() const
    {
        std::filesystem::path folder = CacheFolder;
        if (folder.empty())
        {
            // The asset folder may be read-only; only the data folder is ours to write.
            const KeyValueStore* store = GetWorld().GetService<KeyValueStore>();
            if (store == nullptr || store->Path().empty())
                return {};
            folder = std::filesystem::path(store->Path()).parent_path() / "navmesh";
        }
        const Scene* scene = GetGameObject().GetScene();
        // Only the file name of the scene is kept: "levels/Level1.scene.json" ends up as
        // "Level1.navmesh" in the folder. The made-up name carries the same ending so that
        // CachePathForScene can treat both alike.
        std::string name = scene != nullptr && !scene->Path().empty() ? std::filesystem::path(scene->Path()).filename().string()
                                                                      : GetGameObject().Name() + ".scene.json";
        return (folder / NavMeshBuilder::CachePathForScene(name)).string();
    }

    bool NavMeshSurface::BuildNavMesh()
    {
        const std::string who = "NavMeshSurface on '" + GetGameObject().Name() + "': ";
        NavigationWorld* navigation = GetWorld().GetService<NavigationWorld>();
        if (navigation == nullptr)
        {
            Log::Error(who + "the world has no NavigationWorld service", &GetGameObject());
            return false;
        }
        NavBuildSettings settings;
        std::string error;
        if (!MakeSettings(settings, &error))
        {
            Log::Error(who + error, &GetGameObject());
            return false;
        }
        NavInputGeometry geometry;
        CollectGeometry(geometry);
        if (geometry.TriangleCount() == 0)
        {
            Log::Warning(who + "nothing walkable found (no box collider or mesh renderer on the walkable layers)", &GetGameObject());
            return false;
        }

        NavMeshData data;
        bool built = false;
        if (const std::string cache = CachePath(); !cache.empty())
        {
            // A folder that cannot be created does not throw or stop the build here; BuildCached
            // gets the path either way.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(cache).parent_path(), ignored);
            built = NavMeshBuilder::BuildCached(geometry, settings, cache, data, &error, &lastBuild);
        }
        else
        {
            built = NavMeshBuilder::Build(geometry, settings, data, &error, &lastBuild);
        }
        if (!built)
        {
            Log::Error(who + error, &GetGameObject());
            return false;
        }
        // On failure ownMesh keeps its old value, so OnDestroy still compares against the mesh
        // this surface last installed.
        if (!navigation->SetNavMesh(data, &error))
        {
            Log::Error(who + error, &GetGameObject());
            return false;
        }
        ownMesh = navigation->DetourNavMesh();
        return true;
    }

    // The result can be dropped because BuildNavMesh logs its own failures.
    void NavMeshSurface::Start() { BuildNavMesh(); }

    void NavMeshSurface::OnDestroy()
    {
        // The level's mesh goes with the level, unless another surface has replaced it since.
        NavigationWorld* navigation = GetWorld().GetService<NavigationWorld>();
        // The null check matters: a surface that never installed a mesh would otherwise match a
        // world that has none. The pointer is only compared, not followed.
        if (navigation != nullptr && ownMesh != nullptr && navigation->DetourNavMesh() == ownMesh)
            navigation->ClearNavMesh();
        ownMesh = nullptr;
    }
}
