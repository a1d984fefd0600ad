#include "engine/render/MeshBuilder.h"

#include "engine/render/Mesh.h"

namespace Engine
{
    MeshBuilder::MeshBuilder() : mesh(std::make_unique<Mesh>()) {}
    MeshBuilder::~MeshBuilder() = default;

    void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uvA,
                                  const glm::vec2& uvB, const glm::vec2& uvC)
    {
        glm::vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        if (length < 1e-12f)
            return;  // degenerate: nothing to see, and no normal to give it
        n /= length;
        auto base = static_cast<uint32_t>(mesh->Positions.size());
        mesh->Positions.insert(mesh->Positions.end(), {a, b, c});
        mesh->Normals.insert(mesh->Normals.end(), {n, n, n});
        mesh->Colors.insert(mesh->Colors.end(), {color, color, color});
        mesh->Uvs.insert(mesh->Uvs.end(), {uvA, uvB, uvC});
        mesh->Indices.insert(mesh->Indices.end(), {base, base + 1, base + 2});
    }

    void MeshBuilder::AddTriangleFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside,
                                            const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC)
    {
        glm::vec3 n = glm::cross(b - a, c - a);
        glm::vec3 centroid = (a + b + c) / 3.0f;
        if (glm::dot(n, centroid - inside) < 0.0f)
            AddTriangle(a, c, b, uvA, uvC, uvB);
        else
            AddTriangle(a, b, c, uvA, uvB, uvC);
    }

    void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
    {
        AddTriangle(a, b, c, {0, 0}, {1, 0}, {1, 1});
        AddTriangle(a, c, d, {0, 0}, {1, 1}, {0, 1});
    }

    void MeshBuilder::AddQuadFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                                        const glm::vec3& inside)
    {
        AddTriangleFacingAway(a, b, c, inside, {0, 0}, {1, 0}, {1, 1});
        AddTriangleFacingAway(a, c, d, inside, {0, 0}, {1, 1}, {0, 1});
    }

    void MeshBuilder::Append(const Mesh& source, const glm::mat4& transform, const glm::vec4& tint)
    {
        auto base = static_cast<uint32_t>(mesh->Positions.size());
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
        for (size_t i = 0; i < source.Positions.size(); ++i)
        {
            mesh->Positions.push_back(glm::vec3(transform * glm::vec4(source.Positions[i], 1.0f)));
            glm::vec3 n = i < source.Normals.size() ? normalMatrix * source.Normals[i] : glm::vec3(0, 1, 0);
            mesh->Normals.push_back(glm::normalize(n));
            mesh->Colors.push_back((i < source.Colors.size() ? source.Colors[i] : glm::vec4(1.0f)) * tint);
            mesh->Uvs.push_back(i < source.Uvs.size() ? source.Uvs[i] : glm::vec2(0.0f));
        }
        // A mirroring transform turns faces inside out unless the winding flips too.
        bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
        for (size_t i = 0; i + 2 < source.Indices.size(); i += 3)
        {
            mesh->Indices.push_back(base + source.Indices[i]);
            mesh->Indices.push_back(base + source.Indices[mirrored ? i + 2 : i + 1]);
            mesh->Indices.push_back(base + source.Indices[mirrored ? i + 1 : i + 2]);
        }
    }

    size_t MeshBuilder::TriangleCount() const { return mesh->TriangleCount(); }

    std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name)
    {
        auto result = std::shared_ptr<Mesh>(std::move(mesh));
        result->Name = name;
        result->RecalculateBounds();
        result->MarkChanged();
        mesh = std::make_unique<Mesh>();
        return result;
    }
}
