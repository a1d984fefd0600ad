/*
 * Turns a list of positions and index triples into a Bullet triangle mesh shape. SetMesh swaps the
 * arrays inside Rebuild, and CreateShape checks them, scales the positions and builds the shape,
 * which goes on reading the index array of this component. The arrays must therefore not change
 * while a shape made from them is in use.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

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
        // The moves run inside the callback because they replace the index storage that an
        // existing shape points to.
        Rebuild(
            [&]
            {
                positions = std::move(newPositions);
                indices = std::move(newIndices);
            });
    }

    // Expects error to be non-null. Each early return comes before into.Shape is set.
    void MeshCollider::CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const
    {
        // Built in code: AddComponent comes before SetMesh, so no mesh yet is no error.
        if (positions.empty() && indices.empty())
            return;
        if (positions.empty() || indices.empty())
        {
            *error = "the mesh has no triangles";
            return;
        }
        if (indices.size() % 3 != 0)
        {
            *error = std::to_string(indices.size()) + " indices is not a whole number of triangles";
            return;
        }
        for (size_t i = 0; i < indices.size(); ++i)
        {
            if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= positions.size())
            {
                *error = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside the " +
                         std::to_string(positions.size()) + " positions";
                return;
            }
        }
        // Bullet reads the triangles in place: the scaled copy lives with the shape.
        std::vector<float>& scaledPositions = into.ScaledPositions;
        scaledPositions.clear();
        scaledPositions.reserve(positions.size() * 3);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const glm::vec3 p = positions[i] * scale;
            // One test covers all three coordinates, since a NaN or an infinity in any of them
            // makes the sum non-finite.
            if (!std::isfinite(p.x + p.y + p.z))
            {
                *error = "position " + std::to_string(i) + " is not a finite number";
                return;
            }
            scaledPositions.insert(scaledPositions.end(), {p.x, p.y, p.z});
        }
        // Six indices make two triangles, and both strides are 12 bytes. The mesh is created
        // before the shape, which keeps a pointer to it.
        into.Mesh = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), const_cast<int*>(indices.data()),
                                                                 static_cast<int>(3 * sizeof(int32_t)), static_cast<int>(positions.size()),
                                                                 scaledPositions.data(), static_cast<int>(3 * sizeof(float)));
        into.Shape = std::make_unique<btBvhTriangleMeshShape>(into.Mesh.get(), true);
    }
}
