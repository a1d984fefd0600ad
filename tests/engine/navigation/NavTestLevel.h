#pragma once

#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"

#include <gtest/gtest.h>

// A 30 x 30 floor centred on the origin with one 4 x 4 x 2 block in the middle.
inline Engine::NavInputGeometry FloorWithBlock()
{
    Engine::NavInputGeometry geometry;
    geometry.AddPlane(glm::vec3(0.0f), 30.0f, 30.0f);
    geometry.AddBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f, 1.0f, 2.0f));
    return geometry;
}

inline Engine::NavMeshData BuildOrFail(const Engine::NavInputGeometry& geometry, const Engine::NavBuildSettings& settings = {})
{
    Engine::NavMeshData data;
    std::string error;
    EXPECT_TRUE(Engine::NavMeshBuilder::Build(geometry, settings, data, &error)) << error;
    return data;
}
