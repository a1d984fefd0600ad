#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlLife.h"

namespace Engine
{
    class Mesh;

    // Vertex array of one mesh: interleaved position, normal, colour (bytes), uv; plus the
    // per-instance attributes, pointed at the shared instance buffer at draw time.
    class GlMesh : public GlResource
    {
    public:
        GlMesh(const Mesh& mesh, GLuint instanceBuffer, std::shared_ptr<GlLife> life);
        ~GlMesh() override;

        // Sets the instance attributes to start at this instance of the shared buffer.
        void BindInstances(GLuint instanceBuffer, size_t firstInstance) const;
        GLuint Vao() const { return vao; }
        GLsizei IndexCount() const { return indexCount; }

        static void SetInstancePointers(GLuint instanceBuffer, size_t firstInstance);

    private:
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
    };
}
