#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    // Triangle mesh on the CPU. Front faces have cross(b - a, c - a) pointing out.
    // The GL backend uploads it on first draw and again whenever MarkChanged was called.
    class Mesh
    {
    public:
        std::string Name;
        std::vector<glm::vec3> Positions;
        std::vector<glm::vec3> Normals;
        std::vector<glm::vec4> Colors;  // optional; white when empty
        std::vector<glm::vec2> Uvs;     // optional
        std::vector<uint32_t> Indices;

        size_t VertexCount() const { return Positions.size(); }
        size_t TriangleCount() const { return Indices.size() / 3; }

        void RecalculateBounds();
        // One normal per triangle corner; needs unshared vertices to look faceted.
        void RecalculateNormals();
        const Bounds& GetBounds() const { return bounds; }

        // Empty when the arrays agree with each other, else what is wrong.
        std::string Validate() const;

        void MarkChanged() { ++version; }
        uint32_t Version() const { return version; }

        // A coarser version drawn instead when the world's RenderSettings ask for low mesh detail
        // (the built-in round primitives have one). It must fit inside this mesh's bounds.
        std::shared_ptr<const Mesh> LowDetail;

        // Backend data; mutable because drawing a const mesh uploads it.
        mutable std::unique_ptr<GpuResource> Gpu;
        mutable uint32_t GpuVersion = 0;

    private:
        Bounds bounds;
        uint32_t version = 1;
    };
}
