#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace Engine
{
    // A static triangle mesh (positions + index triples). It never joins a Rigidbody: on such an
    // object it stays a static collider that follows the Transform.
    class MeshCollider : public Collider
    {
    public:
        MeshCollider();
        ~MeshCollider() override;

        const std::vector<glm::vec3>& Positions() const { return positions; }
        const std::vector<int32_t>& Indices() const { return indices; }
        void SetMesh(std::vector<glm::vec3> newPositions, std::vector<int32_t> newIndices);

        static void Reflect(TypeBuilder<MeshCollider>& type)
        {
            ReflectCollider(type);
            type.Field("positions", &MeshCollider::positions).Field("indices", &MeshCollider::indices);
        }

    protected:
        void CreateShape(const glm::vec3& scale, PhysicsDetail::ColliderBullet& into, std::string* error) const override;

    private:
        std::vector<glm::vec3> positions;
        std::vector<int32_t> indices;
    };
}
