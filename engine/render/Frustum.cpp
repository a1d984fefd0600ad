/*
 * Turns a view-projection matrix into six planes and tests boxes and points against them. A point
 * is in view when -w <= x, y, z <= w in clip space, and each plane is one of those inequalities.
 */
#include "engine/render/Frustum.h"

namespace Engine
{
    Frustum::Frustum(const glm::mat4& m)
    {
        // Rows of the matrix; glm stores columns.
        glm::vec4 row[4];
        for (int i = 0; i < 4; ++i)
            row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
        planes[0] = row[3] + row[0];
        planes[1] = row[3] - row[0];
        planes[2] = row[3] + row[1];
        planes[3] = row[3] - row[1];
        planes[4] = row[3] + row[2];
        planes[5] = row[3] - row[2];
        // Dividing w along with the normal makes dot + w a distance in world units.
        for (auto& plane : planes)
            plane /= glm::length(glm::vec3(plane));
    }

    // Conservative: a box near a frustum corner can pass while lying outside, because only a box
    // wholly behind one plane is rejected.
    bool Frustum::Intersects(const Bounds& bounds) const
    {
        if (bounds.IsEmpty())
            return false;
        for (const auto& plane : planes)
        {
            // The box corner furthest along the plane normal.
            glm::vec3 p(plane.x >= 0 ? bounds.Max.x : bounds.Min.x, plane.y >= 0 ? bounds.Max.y : bounds.Min.y,
                        plane.z >= 0 ? bounds.Max.z : bounds.Min.z);
            if (glm::dot(glm::vec3(plane), p) + plane.w < 0.0f)
                return false;
        }
        return true;
    }

    bool Frustum::Contains(const glm::vec3& point) const
    {
        for (const auto& plane : planes)
            if (glm::dot(glm::vec3(plane), point) + plane.w < 0.0f)
                return false;
        return true;
    }
}
