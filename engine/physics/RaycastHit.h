#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace Engine
{
    class Collider;
    class Rigidbody;

    // Whether a query sees trigger colliders.
    enum class QueryTriggers : int32_t
    {
        Ignore = 0,
        Collide = 1,
    };

    struct RaycastHit
    {
        glm::vec3 Point{0.0f};
        glm::vec3 Normal{0.0f};
        float Distance = 0.0f;
        Collider* HitCollider = nullptr;
        Rigidbody* HitRigidbody = nullptr;  // the body the collider belongs to, if any
    };
}
