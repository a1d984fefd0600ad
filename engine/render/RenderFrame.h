#pragma once

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{
    class Material;
    class Mesh;

    // One copy of a mesh in an instanced draw.
    struct InstanceData
    {
        glm::mat4 Model;
        glm::vec4 Tint;
    };

    // Copies of one mesh with one material (null material: shadow casters, depth only).
    struct DrawBatch
    {
        const Mesh* MeshData = nullptr;
        const Material* MaterialData = nullptr;
        bool ReceiveShadows = true;
        uint32_t FirstInstance = 0;
        uint32_t InstanceCount = 0;
        float Distance = 0.0f;  // transparent: far to near by this; opaque: near to far
    };

    // Camera-facing quads and line strips, built on the CPU each frame.
    struct DynamicVertex
    {
        glm::vec3 Position;
        glm::vec4 Color;
        glm::vec2 Uv;
    };

    struct DynamicDraw
    {
        const Material* MaterialData = nullptr;
        uint32_t FirstVertex = 0;
        uint32_t VertexCount = 0;  // triangles, unindexed
    };

    template <class T>
    struct Range
    {
        uint32_t First = 0;
        uint32_t Count = 0;
    };

    struct CameraView
    {
        glm::mat4 View{1.0f};
        glm::mat4 Projection{1.0f};
        glm::mat4 ViewProjection{1.0f};
        glm::vec3 Position{0.0f};
        Color Background;
        bool DrawSky = true;
        bool PostProcessing = false;
        PostProcessSettings Post;
        float RenderScale = 1.0f;
        Range<DrawBatch> Opaque;
        Range<DrawBatch> Transparent;
        Range<DrawBatch> ShadowCasters;
        Range<DynamicDraw> Dynamic;
        bool HasShadows = false;
        glm::mat4 ShadowMatrix{1.0f};  // world to shadow-map texture space [0,1]^3
        glm::mat4 ShadowViewProjection{1.0f};
    };

    // Everything one Render call draws, flattened so the backend only walks arrays.
    // Cleared, not freed, between frames: after warm-up nothing here allocates.
    struct RenderFrame
    {
        int Width = 0;
        int Height = 0;
        RenderSettings Settings;
        bool HasSun = false;
        glm::vec3 SunDirection{0, 1, 0};  // towards the sun
        glm::vec3 SunColor{0.0f};         // colour * intensity
        float Time = 0.0f;
        std::vector<InstanceData> Instances;
        std::vector<DrawBatch> Batches;
        std::vector<DynamicVertex> Vertices;
        std::vector<DynamicDraw> DynamicDraws;
        std::vector<CameraView> Views;

        void Clear()
        {
            Instances.clear();
            Batches.clear();
            Vertices.clear();
            DynamicDraws.clear();
            Views.clear();
            HasSun = false;
        }
        size_t DrawCallCount() const;
    };
}
