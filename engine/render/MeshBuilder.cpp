/*
 * Collects triangles in a private Mesh and hands it over finished. The Add calls append three
 * fresh vertices per triangle, Append copies another mesh in through a matrix, and Build merges
 * equal corners, refreshes the bounds and gives the mesh away. Positions, Normals, Colors and Uvs
 * are parallel arrays that have to stay the same length, since one index addresses all four. After
 * Build the builder holds a new empty mesh and can be used again, with the last colour still set.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Engine
{
    namespace
    {
        using CornerKey = std::array<uint32_t, 12>;

        struct CornerHash
        {
            // Mixes in one 32-bit word per step; the multiplication wraps modulo 2^64, which is
            // well defined for unsigned types. A collision costs only time, because the map still
            // compares whole keys.
            size_t operator()(const CornerKey& key) const
            {
                uint64_t h = 1469598103934665603ull;
                for (uint32_t v : key)
                    h = (h ^ v) * 1099511628211ull;
                return static_cast<size_t>(h);
            }
        };

        // Gives the exact bit pattern, so positions, colours and uvs match only when identical:
        // 0.0 and -0.0 count as different. memcpy avoids the undefined behaviour of reading a
        // float through an integer pointer.
        uint32_t Bits(float v)
        {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            return bits;
        }

        // Corners equal in every attribute become one vertex, so the two triangles of a flat quad
        // share their diagonal and the vertex shader runs 4 times per quad instead of 6. Normals
        // match to 1/4096: the two halves of a quad get theirs from different cross products.
        // Faces at an angle never share a vertex, so the look stays faceted.
        void Weld(Mesh& mesh)
        {
            size_t count = mesh.Positions.size();
            // The loop reads all four arrays at the same i, so a mesh with unequal lengths is left
            // as it is, unwelded.
            if (mesh.Normals.size() != count || mesh.Colors.size() != count || mesh.Uvs.size() != count)
                return;
            std::unordered_map<CornerKey, uint32_t, CornerHash> seen;
            seen.reserve(mesh.Positions.size());
            std::vector<uint32_t> remap(mesh.Positions.size());
            size_t kept = 0;
            for (size_t i = 0; i < mesh.Positions.size(); ++i)
            {
                const glm::vec3& p = mesh.Positions[i];
                const glm::vec3& n = mesh.Normals[i];
                const glm::vec4& c = mesh.Colors[i];
                const glm::vec2& uv = mesh.Uvs[i];
                // Rounds to steps of 1/4096: 0.70710 and 0.70712 both become 2896. Going through
                // int32_t keeps negative components well defined when they turn unsigned.
                auto q = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 4096.0f))); };
                CornerKey key{Bits(p.x), Bits(p.y), Bits(p.z), q(n.x),    q(n.y),     q(n.z),
                              Bits(c.r), Bits(c.g), Bits(c.b), Bits(c.a), Bits(uv.x), Bits(uv.y)};
                // emplace leaves an existing entry alone, so at->second is the index of the first
                // equal corner either way. Quad corners a, b, c, a, c, d give remap 0, 1, 2, 0, 2,
                // 3 and kept ends at 4.
                auto [at, added] = seen.emplace(key, static_cast<uint32_t>(kept));
                if (added)
                {
                    // Compacts in place. kept never passes i, so a write cannot overwrite a corner
                    // that is still to be read.
                    mesh.Positions[kept] = p;
                    mesh.Normals[kept] = n;
                    mesh.Colors[kept] = c;
                    mesh.Uvs[kept] = uv;
                    ++kept;
                }
                remap[i] = at->second;
            }
            mesh.Positions.resize(kept);
            mesh.Normals.resize(kept);
            mesh.Colors.resize(kept);
            mesh.Uvs.resize(kept);
            // Every index must be below the old vertex count, as remap is read without a bounds
            // check.
            for (auto& index : mesh.Indices)
                index = remap[index];
        }
    }

    MeshBuilder::MeshBuilder() : mesh(std::make_unique<Mesh>()) {}
    MeshBuilder::~MeshBuilder() = default;

    void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uvA, const glm::vec2& uvB,
                                  const glm::vec2& uvC)
    {
        // The order a, b, c decides the side the normal points to, and its length is twice the
        // triangle's area, so the cut-off below is on area and not on edge length.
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
        // Only the sign of the dot product matters, so n stays unnormalised. Swapping b and c
        // reverses the normal, and their uvs swap with them so each corner keeps its own. If
        // inside lies in the triangle's plane, the given order stands.
        glm::vec3 n = glm::cross(b - a, c - a);
        glm::vec3 centroid = (a + b + c) / 3.0f;
        if (glm::dot(n, centroid - inside) < 0.0f)
            AddTriangle(a, c, b, uvA, uvC, uvB);
        else
            AddTriangle(a, b, c, uvA, uvB, uvC);
    }

    void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
    {
        // Both halves use a and c with the same uvs, which lets Weld merge the diagonal.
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
        // The inverse transpose keeps normals perpendicular to their faces under uneven scale:
        // with scale (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0). The transform's 3x3
        // part must be invertible.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
        for (size_t i = 0; i < source.Positions.size(); ++i)
        {
            mesh->Positions.push_back(glm::vec3(transform * glm::vec4(source.Positions[i], 1.0f)));
            // Attributes the source lacks get defaults (normal up, white, uv zero), so the four
            // arrays stay equally long. The builder's own colour plays no part here; only tint
            // does.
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
        // Welding comes first so that the bounds are taken from the final vertices.
        Weld(*mesh);
        auto result = std::shared_ptr<Mesh>(std::move(mesh));
        result->Name = name;
        result->RecalculateBounds();
        result->MarkChanged();
        // The move above left mesh null, and the Add calls dereference it without a check.
        mesh = std::make_unique<Mesh>();
        return result;
    }
}
