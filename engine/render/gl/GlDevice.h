#pragma once

#include "engine/render/gl/ShaderVariant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    struct UiOverlay;
    class Mesh;
    class Shader;
    struct RenderFrame;

    // Draws prepared frames with OpenGL 3.3 core / ES 3.0 on the context current when it was made.
    // Destroy it while that context is still current.
    class GlDevice
    {
    public:
        static std::unique_ptr<GlDevice> Create(std::string* error);
        ~GlDevice();

        void Execute(const RenderFrame& frame, bool offscreen);
        // Draws the UI over what Execute drew (into the same target).
        void DrawOverlay(const UiOverlay& overlay, int width, int height, bool offscreen);
        bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
        // Drained glGetError codes, empty when none.
        std::string TakeErrors();
        std::string RendererName() const;
        bool IsEs() const;

        // Compiles a shader as both GLSL 330 core and GLSL ES 300 (the first when the context is ES).
        // Empty when both compile, else the errors. For checking custom shaders early.
        static std::string CheckShaderDialects(const Shader& shader);

        // Uploads (if needed) and returns the GL program of a shader variant; 0 when it does not compile.
        unsigned ProgramOf(const Shader& shader, const ShaderVariant& variant = {});
        unsigned ShadowProgram();
        // Uploads (if needed) and returns a mesh's vertex array and index count.
        unsigned VertexArrayOf(const Mesh& mesh, int* indexCount);
        unsigned InstanceBuffer() const;

    private:
        GlDevice();
        struct State;
        std::unique_ptr<State> state;
    };
}
