#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace Engine
{
    namespace
    {
        // Detour area and flag ids the whole engine agrees on.
        constexpr unsigned char WalkableArea = 0;
        constexpr unsigned short WalkFlag = 0x01;

        // One deleter for all the Recast types used here: overload resolution picks the matching
        // free function, so an early return from Build releases whatever was allocated so far.
        struct HeightfieldDeleter
        {
            void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
            void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
            void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
            void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
            void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
        };
        template <class T>
        using RecastPtr = std::unique_ptr<T, HeightfieldDeleter>;

        // Returns false in every case, so a caller can report and leave in one statement; a null
        // error just drops the message.
        bool Fail(std::string* error, std::string message)
        {
            if (error != nullptr)
                *error = "navmesh build: " + std::move(message);
            return false;
        }

        // Gives the footprint in the XZ plane, with z stored in the vec2's y. At 90 degrees of
        // yaw, half extents of 2 in x and 1 in z cover 1 in x and 2 in z.
        void Corners(const NavBox& box, glm::vec2 out[4])
        {
            const float yaw = glm::radians(box.YawDegrees);
            const glm::vec2 axisX(std::cos(yaw), -std::sin(yaw));
            const glm::vec2 axisZ(std::sin(yaw), std::cos(yaw));
            const glm::vec2 c(box.Center.x, box.Center.z);
            const glm::vec2 ex = axisX * box.HalfExtents.x;
            const glm::vec2 ez = axisZ * box.HalfExtents.z;
            out[0] = c - ex - ez;
            out[1] = c + ex - ez;
            out[2] = c + ex + ez;
            out[3] = c - ex + ez;
        }

        // Boxes go in as solid columns, not as their six faces: faces alone leave the space inside
        // open, and the ground within would become a walkable pocket. Their spans carry the null
        // area, so a box top is never walkable.
        bool RasterizeBox(rcContext& context, rcHeightfield& field, const NavBox& box, int mergeThreshold)
        {
            const float yaw = glm::radians(box.YawDegrees);
            const float cosYaw = std::cos(yaw);
            const float sinYaw = std::sin(yaw);
            glm::vec2 corners[4];
            Corners(box, corners);
            float minX = corners[0].x, maxX = corners[0].x, minZ = corners[0].y, maxZ = corners[0].y;
            for (const auto& corner : corners)
            {
                minX = std::min(minX, corner.x);
                maxX = std::max(maxX, corner.x);
                minZ = std::min(minZ, corner.y);
                maxZ = std::max(maxZ, corner.y);
            }
            const float cs = field.cs;
            // The cell range comes from the turned box's bounding rectangle and is cut to the
            // grid; a box wholly outside leaves an empty range and the loops do not run.
            const int x0 = std::max(0, static_cast<int>(std::floor((minX - field.bmin[0]) / cs)));
            const int x1 = std::min(field.width - 1, static_cast<int>(std::floor((maxX - field.bmin[0]) / cs)));
            const int z0 = std::max(0, static_cast<int>(std::floor((minZ - field.bmin[2]) / cs)));
            const int z1 = std::min(field.height - 1, static_cast<int>(std::floor((maxZ - field.bmin[2]) / cs)));
            const float bottom = box.Center.y - box.HalfExtents.y - field.bmin[1];
            const float top = box.Center.y + box.HalfExtents.y - field.bmin[1];
            // Rounds outwards to whole voxels: with a cell height of 0.2, a box from 0.5 to 1.1
            // above the field's floor spans 2 to 6. Capping the start one below the maximum leaves
            // room for the end, which has to be at least one voxel higher.
            const int smin = std::clamp(static_cast<int>(std::floor(bottom / field.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
            const int smax = std::clamp(static_cast<int>(std::ceil(top / field.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
            for (int z = z0; z <= z1; ++z)
            {
                for (int x = x0; x <= x1; ++x)
                {
                    // Column centre in the box's own frame.
                    const float wx = field.bmin[0] + (static_cast<float>(x) + 0.5f) * cs - box.Center.x;
                    const float wz = field.bmin[2] + (static_cast<float>(z) + 0.5f) * cs - box.Center.z;
                    // The inverse of the turn in Corners: the offset is projected onto the box's
                    // own axes, so the test below is a plain comparison with the half extents.
                    const float lx = wx * cosYaw - wz * sinYaw;
                    const float lz = wx * sinYaw + wz * cosYaw;
                    if (std::abs(lx) > box.HalfExtents.x || std::abs(lz) > box.HalfExtents.z)
                        continue;
                    // The loop after this call also blocks spans that were in the column before.
                    // With smin 2, smax 6 and a threshold of 2, tops from 2 to 8 lose their
                    // walkable area, while a floor whose top is at 1 or at 9 keeps it.
                    if (!rcAddSpan(&context, field, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                                   RC_NULL_AREA, mergeThreshold))
                        return false;
                    // A ground span merged into the box keeps the walkable area when their tops
                    // coincide; anything whose top lies on or in the box is not ground.
                    for (rcSpan* span = field.spans[x + z * field.width]; span != nullptr; span = span->next)
                        if (static_cast<int>(span->smax) >= smin && static_cast<int>(span->smax) <= smax + mergeThreshold)
                            span->area = RC_NULL_AREA;
                }
            }
            return true;
        }
    }

    // Continues the geometry hash with the bits of each setting. A new setting that affects the
    // mesh must be added to this list, or a cache built with its old value would still be
    // accepted.
    uint64_t NavMeshBuilder::HashInputs(const NavInputGeometry& geometry, const NavBuildSettings& settings)
    {
        uint64_t value = geometry.Hash();
        const float fields[] = {settings.AgentRadius,
                                settings.AgentHeight,
                                settings.AgentMaxClimb,
                                settings.AgentMaxSlope,
                                settings.CellSize,
                                settings.CellHeight,
                                settings.MinRegionSize,
                                settings.MergeRegionSize,
                                settings.EdgeMaxLength,
                                settings.EdgeMaxError,
                                settings.DetailSampleDistance,
                                settings.DetailSampleMaxError,
                                static_cast<float>(settings.VertsPerPoly),
                                static_cast<float>(settings.Partition)};
        for (float field : fields)
        {
            // Shifting takes the low byte first whatever the machine's byte order.
            uint32_t bits;
            std::memcpy(&bits, &field, sizeof bits);
            for (int i = 0; i < 4; ++i)
                value = (value ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
        return value;
    }

    // Turns "levels/a.scene.json" into "levels/a.navmesh", next to the scene. The longer suffix is
    // tried first, because removing only ".json" would leave "a.scene". Other extensions are kept
    // and the new one is added after them.
    std::string NavMeshBuilder::CachePathForScene(const std::string& scenePath)
    {
        std::string_view path = scenePath;
        const size_t slash = path.find_last_of("/\\");
        const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
        for (std::string_view suffix : {std::string_view(".scene.json"), std::string_view(".json")})
        {
            // Requires a name in front of the suffix, so "levels/.json" becomes
            // "levels/.json.navmesh" rather than a file with nothing before its extension.
            if (path.size() - nameStart > suffix.size() && path.ends_with(suffix))
            {
                path.remove_suffix(suffix.size());
                break;
            }
        }
        return std::string(path) + ".navmesh";
    }

    namespace
    {
        // The steps of a build, in order. Each fails with the message the caller reports.

        bool SettingsInRange(const NavBuildSettings& settings)
        {
            return settings.CellSize > 0.0f && settings.CellHeight > 0.0f && settings.AgentRadius >= 0.0f && settings.AgentHeight > 0.0f &&
                   settings.AgentMaxClimb >= 0.0f && settings.VertsPerPoly >= 3 && settings.VertsPerPoly <= DT_VERTS_PER_POLYGON;
        }

        // Recast's settings in cells, from the agent and the level's in metres.
        rcConfig MakeConfig(const NavBuildSettings& settings)
        {
            rcConfig config{};
            config.cs = settings.CellSize;
            config.ch = settings.CellHeight;
            config.walkableSlopeAngle = settings.AgentMaxSlope;
            config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
            config.walkableClimb = static_cast<int>(std::floor(settings.AgentMaxClimb / config.ch));
            config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
            config.maxEdgeLen = static_cast<int>(settings.EdgeMaxLength / config.cs);
            config.maxSimplificationError = settings.EdgeMaxError;
            config.minRegionArea = static_cast<int>(settings.MinRegionSize * settings.MinRegionSize);
            config.mergeRegionArea = static_cast<int>(settings.MergeRegionSize * settings.MergeRegionSize);
            config.maxVertsPerPoly = settings.VertsPerPoly;
            config.detailSampleDist = settings.DetailSampleDistance < 0.9f ? 0.0f : config.cs * settings.DetailSampleDistance;
            config.detailSampleMaxError = config.ch * settings.DetailSampleMaxError;
            return config;
        }

        // The grid covers the ground and every obstacle box.
        bool FitGrid(const NavInputGeometry& geometry, rcConfig& config, std::string* error)
        {
            rcCalcBounds(&geometry.Vertices[0].x, static_cast<int>(geometry.Vertices.size()), config.bmin, config.bmax);
            for (const NavBox& box : geometry.Boxes)
            {
                glm::vec2 corners[4];
                Corners(box, corners);
                for (const auto& corner : corners)
                {
                    config.bmin[0] = std::min(config.bmin[0], corner.x);
                    config.bmax[0] = std::max(config.bmax[0], corner.x);
                    config.bmin[2] = std::min(config.bmin[2], corner.y);
                    config.bmax[2] = std::max(config.bmax[2], corner.y);
                }
                config.bmin[1] = std::min(config.bmin[1], box.Center.y - box.HalfExtents.y);
                config.bmax[1] = std::max(config.bmax[1], box.Center.y + box.HalfExtents.y);
            }
            rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
            if (config.width <= 0 || config.height <= 0)
                return Fail(error, "the ground has no area");
            if (static_cast<int64_t>(config.width) * config.height > 4096ll * 4096ll)
                return Fail(error, "the level is " + std::to_string(config.width) + " x " + std::to_string(config.height) +
                                       " cells; raise the cell size");
            return true;
        }

        // The ground and the boxes as voxels, filtered to where an agent can stand, eroded by its radius.
        bool Voxelize(rcContext& context, const NavInputGeometry& geometry, const rcConfig& config,
                      RecastPtr<rcCompactHeightfield>& compact, std::string* error)
        {
            const auto* verts = &geometry.Vertices[0].x;
            const int vertexCount = static_cast<int>(geometry.Vertices.size());
            const int triangleCount = static_cast<int>(geometry.TriangleCount());
            RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
            if (!solid ||
                !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs, config.ch))
                return Fail(error, "out of memory for the heightfield");

            std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
            rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount, geometry.Indices.data(), triangleCount,
                                    areas.data());
            if (!rcRasterizeTriangles(&context, verts, vertexCount, geometry.Indices.data(), areas.data(), triangleCount, *solid,
                                      config.walkableClimb))
                return Fail(error, "could not rasterize the ground");
            // After the ground, so the ground cannot win the merge on a box top.
            for (const NavBox& box : geometry.Boxes)
                if (!RasterizeBox(context, *solid, box, config.walkableClimb))
                    return Fail(error, "could not rasterize the obstacles");

            rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
            rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

            compact.reset(rcAllocCompactHeightfield());
            if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
                return Fail(error, "could not build the compact heightfield");
            solid.reset();
            if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact))
                return Fail(error, "could not erode the walkable area");
            return true;
        }

        bool BuildRegions(rcContext& context, rcCompactHeightfield& compact, const rcConfig& config, NavPartition partition,
                          std::string* error)
        {
            if (partition == NavPartition::Monotone)
            {
                if (!rcBuildRegionsMonotone(&context, compact, 0, config.minRegionArea, config.mergeRegionArea))
                    return Fail(error, "could not build regions");
            }
            else
            {
                if (!rcBuildDistanceField(&context, compact) ||
                    !rcBuildRegions(&context, compact, 0, config.minRegionArea, config.mergeRegionArea))
                    return Fail(error, "could not build regions");
            }
            return true;
        }

        // Region outlines, then polygons, then the detail mesh that follows the ground's height.
        bool BuildPolygons(rcContext& context, rcCompactHeightfield& compact, const rcConfig& config, RecastPtr<rcPolyMesh>& mesh,
                           RecastPtr<rcPolyMeshDetail>& detail, std::string* error)
        {
            RecastPtr<rcContourSet> contours(rcAllocContourSet());
            if (!contours || !rcBuildContours(&context, compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
                return Fail(error, "could not build contours");
            mesh.reset(rcAllocPolyMesh());
            if (!mesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh))
                return Fail(error, "could not build polygons");
            detail.reset(rcAllocPolyMeshDetail());
            if (!detail || !rcBuildPolyMeshDetail(&context, *mesh, compact, config.detailSampleDist, config.detailSampleMaxError, *detail))
                return Fail(error, "could not build the detail mesh");
            if (mesh->npolys == 0)
                return Fail(error, "nothing is walkable (check the slope limit, agent size and obstacles)");
            for (int i = 0; i < mesh->npolys; ++i)
            {
                if (mesh->areas[i] == RC_WALKABLE_AREA)
                {
                    mesh->areas[i] = WalkableArea;
                    mesh->flags[i] = WalkFlag;
                }
            }
            return true;
        }

        // Detour's tile from the polygons; fills everything of out but the input hash.
        bool MakeTile(const NavBuildSettings& settings, const rcConfig& config, rcPolyMesh& mesh, rcPolyMeshDetail& detail,
                      NavMeshData& out, std::string* error)
        {
            dtNavMeshCreateParams params{};
            params.verts = mesh.verts;
            params.vertCount = mesh.nverts;
            params.polys = mesh.polys;
            params.polyAreas = mesh.areas;
            params.polyFlags = mesh.flags;
            params.polyCount = mesh.npolys;
            params.nvp = mesh.nvp;
            params.detailMeshes = detail.meshes;
            params.detailVerts = detail.verts;
            params.detailVertsCount = detail.nverts;
            params.detailTris = detail.tris;
            params.detailTriCount = detail.ntris;
            params.walkableHeight = settings.AgentHeight;
            params.walkableRadius = settings.AgentRadius;
            params.walkableClimb = settings.AgentMaxClimb;
            // Recast puts a surface on top of its voxel, one cell height above a floor that lies on a
            // voxel boundary (every floor at the bottom of the level does); lower the mesh onto it.
            rcVcopy(params.bmin, mesh.bmin);
            rcVcopy(params.bmax, mesh.bmax);
            params.bmin[1] -= config.ch;
            params.bmax[1] -= config.ch;
            for (int i = 0; i < detail.nverts; ++i)
                detail.verts[i * 3 + 1] -= config.ch;
            params.cs = config.cs;
            params.ch = config.ch;
            params.buildBvTree = true;

            unsigned char* navData = nullptr;
            int navDataSize = 0;
            if (!dtCreateNavMeshData(&params, &navData, &navDataSize))
                return Fail(error, "Detour refused the polygon mesh (too many vertices for one tile?)");
            out.Bytes.assign(navData, navData + navDataSize);
            dtFree(navData);
            out.PolygonCount = mesh.npolys;
            out.BoundsMin = glm::vec3(params.bmin[0], params.bmin[1], params.bmin[2]);
            out.BoundsMax = glm::vec3(params.bmax[0], params.bmax[1], params.bmax[2]);
            return true;
        }
    }

    bool NavMeshBuilder::Build(const INavGeometrySource& source, const NavBuildSettings& settings, NavMeshData& out, std::string* error,
                               NavBuildReport* report)
    {
        const auto started = std::chrono::steady_clock::now();
        NavInputGeometry geometry;
        source.CollectGeometry(geometry);
        if (std::string problem = geometry.Validate(); !problem.empty())
            return Fail(error, problem);
        if (!SettingsInRange(settings))
            return Fail(error, "settings out of range (cell size and height, agent height must be positive; 3..6 verts per polygon)");

        rcConfig config = MakeConfig(settings);
        if (!FitGrid(geometry, config, error))
            return false;
        rcContext context(false);
        RecastPtr<rcCompactHeightfield> compact;
        if (!Voxelize(context, geometry, config, compact, error) || !BuildRegions(context, *compact, config, settings.Partition, error))
            return false;
        RecastPtr<rcPolyMesh> mesh;
        RecastPtr<rcPolyMeshDetail> detail;
        if (!BuildPolygons(context, *compact, config, mesh, detail, error) || !MakeTile(settings, config, *mesh, *detail, out, error))
            return false;

        out.InputHash = HashInputs(geometry, settings);
        if (report != nullptr)
        {
            report->FromCache = false;
            report->Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        }
        return true;
    }

    // Collects the geometry once, for the hash, and on a miss hands that same object to Build as
    // its source. Invalid input is not caught before the lookup; Build reports it.
    bool NavMeshBuilder::BuildCached(const INavGeometrySource& source, const NavBuildSettings& settings, const std::string& cachePath,
                                     NavMeshData& out, std::string* error, NavBuildReport* report)
    {
        const auto started = std::chrono::steady_clock::now();
        NavInputGeometry geometry;
        source.CollectGeometry(geometry);
        const uint64_t hash = HashInputs(geometry, settings);
        NavMeshData cached;
        // Loads into a local so that a stale file never reaches out. A missing or unreadable cache
        // counts as a plain miss, which is why no error string is passed.
        if (NavMeshData::LoadFromFile(cachePath, cached, nullptr) && cached.InputHash == hash)
        {
            out = std::move(cached);
            if (report != nullptr)
            {
                report->FromCache = true;
                // On a hit the time covers collecting, hashing and loading; on a miss Build fills
                // the report and counts only its own work.
                report->Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            }
            return true;
        }
        if (!Build(geometry, settings, out, error, report))
            return false;
        // An unwritable cache only costs the next run a rebuild.
        if (std::string saveError; !out.SaveToFile(cachePath, &saveError))
            Log::Warning(saveError);
        return true;
    }
}
