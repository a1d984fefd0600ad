#pragma once

#include "engine/navigation/NavBuildSettings.h"

#include <cstdint>
#include <string>

namespace Engine
{
    class INavGeometrySource;
    class NavMeshData;
    struct NavInputGeometry;

    struct NavBuildReport
    {
        bool FromCache = false;
        double Milliseconds = 0.0;
    };

    // Voxelises input geometry with Recast and packs it as a single Detour tile.
    class NavMeshBuilder
    {
    public:
        static bool Build(const INavGeometrySource& source, const NavBuildSettings& settings, NavMeshData& out,
                          std::string* error = nullptr, NavBuildReport* report = nullptr);
        // Reuses the file at cachePath when it was built from the same inputs; otherwise builds and
        // rewrites it. A broken cache file is rebuilt over, never trusted.
        static bool BuildCached(const INavGeometrySource& source, const NavBuildSettings& settings, const std::string& cachePath,
                                NavMeshData& out, std::string* error = nullptr, NavBuildReport* report = nullptr);
        static uint64_t HashInputs(const NavInputGeometry& geometry, const NavBuildSettings& settings);
        // "levels/Level1.scene.json" -> "levels/Level1.navmesh"
        static std::string CachePathForScene(const std::string& scenePath);
    };
}
