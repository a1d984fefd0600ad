/*
 * Declares the view volume used for culling, stored as planes with the normal in xyz and the
 * offset in w.
 */
#pragma once

#include "engine/render/Bounds.h"

#include <array>
#include <glm/glm.hpp>

namespace Engine
{
    // Six inward-facing planes taken from a view-projection matrix.
    class Frustum
    {
    public:
        // All-zero planes reject nothing except empty boxes.
        Frustum() = default;
        explicit Frustum(const glm::mat4& viewProjection);

        bool Intersects(const Bounds& bounds) const;
        bool Contains(const glm::vec3& point) const;
        const std::array<glm::vec4, 6>& Planes() const { return planes; }

    private:
        std::array<glm::vec4, 6> planes{};
    };
}
