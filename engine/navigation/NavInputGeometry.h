#pragma once

#include "engine/navigation/INavGeometrySource.h"
#include "engine/navigation/NavBox.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // World-space build input: ground triangles (walkable where the slope allows) and solid boxes.
    struct NavInputGeometry : INavGeometrySource
    {
        std::vector<glm::vec3> Vertices;
        std::vector<int> Indices;  // three per ground triangle, counter-clockwise seen from above
        std::vector<NavBox> Boxes;

        void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
        // Horizontal rectangle centred on center, sizeX by sizeZ.
        void AddPlane(const glm::vec3& center, float sizeX, float sizeZ);
        void AddBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees = 0.0f);
        size_t TriangleCount() const { return Indices.size() / 3; }

        void CollectGeometry(NavInputGeometry& out) const override;

        // Empty when the input can be built; otherwise what is wrong with it.
        std::string Validate() const;
        // Stable over runs and machines: keys the on-disk navmesh cache.
        uint64_t Hash() const;
    };
}
