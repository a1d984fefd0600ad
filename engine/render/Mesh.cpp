/*
 * Derives bounds and normals from a mesh's arrays and checks that the arrays fit together. Edits
 * to the public arrays update neither, so the caller recalculates after changing them.
 */
#include "engine/render/Mesh.h"

namespace Engine
{
    // Leaves the version alone; after moving vertices, MarkChanged is still needed.
    void Mesh::RecalculateBounds()
    {
        bounds = Bounds();
        for (const auto& p : Positions)
            bounds.Encapsulate(p);
    }

    void Mesh::RecalculateNormals()
    {
        Normals.assign(Positions.size(), glm::vec3(0.0f));
        // Leftover indices that don't fill a triangle are ignored. Indices are not range-checked
        // here.
        for (size_t i = 0; i + 2 < Indices.size(); i += 3)
        {
            const glm::vec3& a = Positions[Indices[i]];
            const glm::vec3& b = Positions[Indices[i + 1]];
            const glm::vec3& c = Positions[Indices[i + 2]];
            // Left unnormalised, its length is twice the triangle's area, so larger triangles
            // weigh more at shared vertices: legs of 2 and 2 give 4, legs of 1 and 1 give 1.
            glm::vec3 n = glm::cross(b - a, c - a);
            for (int k = 0; k < 3; ++k)
                Normals[Indices[i + k]] += n;
        }
        for (auto& n : Normals)
        {
            float length = glm::length(n);
            // Unused vertices and zero-area triangles sum to zero and get an up vector instead of
            // a division by zero.
            n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
        }
        MarkChanged();
    }

    // Reports only the first problem found, so a mesh may need several rounds.
    std::string Mesh::Validate() const
    {
        if (Indices.size() % 3 != 0)
            return "mesh '" + Name + "': index count " + std::to_string(Indices.size()) + " is not a multiple of 3";
        if (Normals.size() != Positions.size())
            return "mesh '" + Name + "': " + std::to_string(Normals.size()) + " normals for " + std::to_string(Positions.size()) +
                   " vertices";
        if (!Colors.empty() && Colors.size() != Positions.size())
            return "mesh '" + Name + "': " + std::to_string(Colors.size()) + " colours for " + std::to_string(Positions.size()) +
                   " vertices";
        if (!Uvs.empty() && Uvs.size() != Positions.size())
            return "mesh '" + Name + "': " + std::to_string(Uvs.size()) + " uvs for " + std::to_string(Positions.size()) + " vertices";
        for (uint32_t index : Indices)
            if (index >= Positions.size())
                return "mesh '" + Name + "': index " + std::to_string(index) + " is past the " + std::to_string(Positions.size()) +
                       " vertices";
        return {};
    }
}
