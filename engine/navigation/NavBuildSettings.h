#pragma once

#include <cstdint>

namespace Engine
{
    enum class NavPartition : int32_t
    {
        Watershed = 0,  // best polygons, slower
        Monotone = 1,   // fastest, long thin polygons
    };

    // Agent size and voxel resolution a navmesh is built for. Lengths in world units, slope in degrees.
    struct NavBuildSettings
    {
        float AgentRadius = 0.5f;
        float AgentHeight = 2.0f;
        float AgentMaxClimb = 0.4f;
        float AgentMaxSlope = 45.0f;
        float CellSize = 0.3f;
        float CellHeight = 0.2f;
        float MinRegionSize = 3.0f;     // cells per side; smaller islands are dropped
        float MergeRegionSize = 20.0f;  // cells per side
        float EdgeMaxLength = 12.0f;
        float EdgeMaxError = 1.3f;
        int VertsPerPoly = 6;
        float DetailSampleDistance = 6.0f;
        float DetailSampleMaxError = 1.0f;
        NavPartition Partition = NavPartition::Watershed;
    };
}
