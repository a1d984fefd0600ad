#pragma once

#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class GlDevice;
    class World;

    struct RenderStats
    {
        int DrawCalls = 0;
        int Triangles = 0;  // main views, shadow pass excluded
        int ShadowTriangles = 0;
        int VisibleRenderers = 0;
        int CulledRenderers = 0;
    };

    // Draws every active camera's view of a world. Without graphics (headless) it still culls and
    // batches, so visibility and draw lists work in tests and servers; nothing is uploaded.
    class Renderer
    {
    public:
        Renderer();
        ~Renderer();
        Renderer(const Renderer&) = delete;
        Renderer& operator=(const Renderer&) = delete;

        // Starts the GL backend on the context current on this thread (a window's or an
        // OffscreenContext's). False with a message when there is none or it is too old.
        bool InitializeGraphics(std::string* error);
        bool HasGraphics() const { return device != nullptr; }
        // Draw into an own colour buffer instead of the window (needed with an offscreen context).
        void SetOffscreen(bool value) { offscreen = value; }

        // Prepares and, with graphics, draws a frame of width x height pixels.
        // Returns false when nothing could be drawn (headless, no camera, or a GL error).
        bool Render(World& world, int width, int height);
        // Draws a UI frame over the last Render (no-op headless).
        void DrawOverlay(const struct UiOverlay& overlay, int width, int height);
        // The CPU half of Render: culling, batching, shadow fitting.
        void Prepare(World& world, int width, int height);

        const RenderFrame& LastFrame() const { return frame; }
        const RenderStats& Stats() const { return stats; }
        // GL errors raised since the last call, empty when none (or headless).
        std::string TakeGlErrors();
        std::string GraphicsName() const;

        // The last frame's pixels, RGBA8, top row first.
        bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
        bool SavePng(const std::string& path, std::string* error) const;

    private:
        struct Item
        {
            const Mesh* MeshData;
            const Material* MaterialData;
            const glm::mat4* Model;
            glm::vec4 Tint;
            float Distance;  // camera to bounds centre
            float Reach;     // camera to the bounds' far side (at most)
            bool ReceiveShadows;
        };
        void PrepareView(World& world, Camera& camera, float aspect);
        // Fits the view's shadow map; returns the view-projection of the volume casters must touch.
        glm::mat4 FitShadow(CameraView& view, const Camera& camera, float aspect);
        void AppendBatches(std::vector<Item>& list, Range<DrawBatch>& range, bool depthOnly, bool sortByDistance);
        void AppendDynamic(World& world, CameraView& view, const Camera& camera);

        std::unique_ptr<GlDevice> device;
        RenderFrame frame;
        RenderStats stats;
        std::vector<Item> opaque;
        std::vector<Item> transparent;
        std::vector<Item> casters;
        std::vector<Camera*> cameras;
        bool offscreen = false;
    };
}
