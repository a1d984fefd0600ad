/*
 * Turns a mesh's separate attribute arrays into one interleaved vertex buffer and an index buffer,
 * with the layout recorded in a vertex array. Attributes 0 to 3 read that buffer per vertex, while
 * 4 to 8 read a shared instance buffer once per instance. The constructor does the upload and
 * enables everything; before a draw, BindInstances only has to move the instance pointers to the
 * wanted starting instance.
 */
#include "engine/render/gl/GlMesh.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine
{
    namespace
    {
        // The member offsets are handed to GL as attribute offsets, so a change here must be
        // matched by the pointer calls in the constructor. Offsets are 0, 12, 24 and 28, with a
        // stride of 36 bytes.
        struct PackedVertex
        {
            float Position[3];
            float Normal[3];
            uint8_t Color[4];
            float Uv[2];
        };

        // Clamps first so the cast cannot wrap, then adds a half to round to nearest: 0.5 becomes
        // 127.5 + 0.5 = 128.
        uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
    }

    GlMesh::GlMesh(const Mesh& mesh, GLuint instanceBuffer, std::shared_ptr<GlLife> life) : GlResource(std::move(life))
    {
        std::vector<PackedVertex> vertices(mesh.Positions.size());
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            PackedVertex& v = vertices[i];
            const glm::vec3& p = mesh.Positions[i];
            // Positions set the vertex count; shorter attribute arrays are filled with an up
            // normal, white and a zero uv.
            glm::vec3 n = i < mesh.Normals.size() ? mesh.Normals[i] : glm::vec3(0, 1, 0);
            glm::vec4 c = i < mesh.Colors.size() ? mesh.Colors[i] : glm::vec4(1.0f);
            glm::vec2 uv = i < mesh.Uvs.size() ? mesh.Uvs[i] : glm::vec2(0.0f);
            v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {uv.x, uv.y}};
        }
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(), GL_STATIC_DRAW);
        GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, Normal)));
        glEnableVertexAttribArray(2);
        // Normalized, so the shader sees bytes 0 to 255 as 0.0 to 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, Color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, Uv)));
        // The element buffer binding is part of the vertex array's state, so it has to be made
        // while vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)), mesh.Indices.data(),
                     GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(mesh.Indices.size());
        for (GLuint i = 4; i <= 8; ++i)
        {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        SetInstancePointers(instanceBuffer, 0);
        glBindVertexArray(0);
    }

    // Once the context is gone its names went with it, so GL must not be called.
    GlMesh::~GlMesh()
    {
        if (!ContextAlive())
            return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }

    // Writes into whichever vertex array is bound, so the caller binds one first. The starting
    // instance is expressed as a byte offset: instance 3, column 2 starts at 3 * stride + 32. The
    // four columns are read from the very start of InstanceData.
    void GlMesh::SetInstancePointers(GLuint instanceBuffer, size_t firstInstance)
    {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        size_t base = firstInstance * sizeof(InstanceData);
        GLsizei stride = sizeof(InstanceData);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, Tint)));
    }

    void GlMesh::BindInstances(GLuint instanceBuffer, size_t firstInstance) const
    {
        glBindVertexArray(vao);
        SetInstancePointers(instanceBuffer, firstInstance);
    }
}
