/*
 * Box and ray arithmetic. A box starts inverted, grows through Encapsulate, and derives its centre
 * and sizes from its two corners. Check IsEmpty first, as those results mean nothing for an empty
 * box.
 */
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    // Axis-aligned box; an empty one has Min > Max.
    struct Bounds
    {
        // Inverted limits let the first point set both corners.
        glm::vec3 Min{1e30f};
        glm::vec3 Max{-1e30f};

        Bounds() = default;
        Bounds(const glm::vec3& min, const glm::vec3& max) : Min(min), Max(max) {}

        bool IsEmpty() const { return Min.x > Max.x; }
        glm::vec3 Center() const { return (Min + Max) * 0.5f; }
        glm::vec3 Size() const { return Max - Min; }
        glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
        void Encapsulate(const glm::vec3& point)
        {
            Min = glm::min(Min, point);
            Max = glm::max(Max, point);
        }
        void Encapsulate(const Bounds& other)
        {
            // The inverted corners of an empty box would stretch this one to 1e30 both ways.
            if (other.IsEmpty())
                return;
            Encapsulate(other.Min);
            Encapsulate(other.Max);
        }
        bool Contains(const glm::vec3& p) const
        {
            return p.x >= Min.x && p.y >= Min.y && p.z >= Min.z && p.x <= Max.x && p.y <= Max.y && p.z <= Max.z;
        }
        // The box around this one after an affine transform.
        Bounds Transformed(const glm::mat4& m) const
        {
            if (IsEmpty())
                return {};
            glm::vec3 center = glm::vec3(m * glm::vec4(Center(), 1.0f));
            glm::vec3 e = Extents();
            // Sums the absolute axis columns weighted by half size: extents (1, 2, 0) turned 90
            // degrees about z become (2, 1, 0).
            glm::vec3 half = glm::abs(glm::vec3(m[0])) * e.x + glm::abs(glm::vec3(m[1])) * e.y + glm::abs(glm::vec3(m[2])) * e.z;
            return {center - half, center + half};
        }
    };

    struct Ray
    {
        glm::vec3 Origin{0.0f};
        glm::vec3 Direction{0.0f, 0.0f, 1.0f};
        glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
    };
}
