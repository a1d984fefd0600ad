#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Engine
{
    class Mesh;

    // Builds faceted meshes: every triangle gets its face normal, and only corners of one flat
    // face (equal position, normal, colour and uv) share a vertex.
    class MeshBuilder
    {
    public:
        MeshBuilder();
        ~MeshBuilder();

        // Vertex colour for what is added next.
        MeshBuilder& SetColor(const glm::vec4& color)
        {
            this->color = color;
            return *this;
        }
        void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uvA = {0, 0},
                         const glm::vec2& uvB = {1, 0}, const glm::vec2& uvC = {0, 1});
        // As AddTriangle, flipped if needed so the face looks away from inside.
        void AddTriangleFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside,
                                   const glm::vec2& uvA = {0, 0}, const glm::vec2& uvB = {1, 0}, const glm::vec2& uvC = {0, 1});
        // Corners in order around the quad: triangles a,b,c and a,c,d.
        void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
        void AddQuadFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& inside);
        // Copies a mesh in, moved by transform and tinted (vertex colours multiply).
        void Append(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f));

        size_t TriangleCount() const;
        std::shared_ptr<Mesh> Build(const std::string& name);

    private:
        std::unique_ptr<Mesh> mesh;
        glm::vec4 color{1.0f};
    };
}
