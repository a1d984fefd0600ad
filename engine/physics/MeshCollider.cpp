#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>

namespace Engine
{
    MeshCollider::MeshCollider() = default;
    MeshCollider::~MeshCollider()
    {
        // The shape reads the mesh arrays: it has to go first.
        if (IsRegistered())
            OnDisable();
    }

    void MeshCollider::SetMesh(std::vector<glm::vec3> newPositions, std::vector<int32_t> newIndices)
    {
        Rebuild([&] {
            positions = std::move(newPositions);
            indices = std::move(newIndices);
        });
    }

    std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale, std::string* error) const
    {
        // Built in code: AddComponent comes before SetMesh, so no mesh yet is no error.
        if (positions.empty() && indices.empty())
            return nullptr;
        if (positions.empty() || indices.empty())
        {
            *error = "the mesh has no triangles";
            return nullptr;
        }
        if (indices.size() % 3 != 0)
        {
            *error = std::to_string(indices.size()) + " indices is not a whole number of triangles";
            return nullptr;
        }
        for (size_t i = 0; i < indices.size(); ++i)
        {
            if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= positions.size())
            {
                *error = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside the " +
                         std::to_string(positions.size()) + " positions";
                return nullptr;
            }
        }
        scaledPositions.clear();
        scaledPositions.reserve(positions.size() * 3);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const glm::vec3 p = positions[i] * scale;
            if (!std::isfinite(p.x + p.y + p.z))
            {
                *error = "position " + std::to_string(i) + " is not a finite number";
                return nullptr;
            }
            scaledPositions.insert(scaledPositions.end(), {p.x, p.y, p.z});
        }
        meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), const_cast<int*>(indices.data()), static_cast<int>(3 * sizeof(int32_t)),
            static_cast<int>(positions.size()), scaledPositions.data(), static_cast<int>(3 * sizeof(float)));
        return std::make_unique<btBvhTriangleMeshShape>(meshInterface.get(), true);
    }
}
