/*
 * Gathers ground triangles and obstacle boxes into flat arrays, checks them and reduces them to
 * one number that identifies the input. The Add methods and CollectGeometry only append, so
 * several sources can fill one object in turn. Nothing is checked while adding; Validate has to
 * pass before the arrays are used for a build. Hash reads the same arrays in stored order, so
 * equal content added in another order gives another value.
 */
#include "engine/navigation/NavInputGeometry.h"

#include <cmath>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Running hash: each byte is XORed into Value and the result multiplied, wrapping at 64
        // bits, so both the bytes and their order matter.
        struct Fnv
        {
            uint64_t Value = 1469598103934665603ull;
            void Bytes(const void* data, size_t size)
            {
                const auto* bytes = static_cast<const uint8_t*>(data);
                for (size_t i = 0; i < size; ++i)
                    Value = (Value ^ bytes[i]) * 1099511628211ull;
            }
            void Float(float value)
            {
                if (value == 0.0f)
                    value = 0.0f;  // -0 and +0 build the same mesh
                uint32_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                Bytes(&bits, sizeof bits);
            }
            void Int(int64_t value) { Bytes(&value, sizeof value); }
        };

        bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    }

    void NavInputGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
    {
        // Taken before the vertices go in, so the indices name the three new ones; corners shared
        // with earlier triangles are stored again, not merged.
        const int base = static_cast<int>(Vertices.size());
        Vertices.push_back(a);
        Vertices.push_back(b);
        Vertices.push_back(c);
        Indices.insert(Indices.end(), {base, base + 1, base + 2});
    }

    // A 4 by 2 plane at the origin gets corners at x -2 and 2, z -1 and 1. Its two triangles share
    // the diagonal from the first corner to the third.
    void NavInputGeometry::AddPlane(const glm::vec3& center, float sizeX, float sizeZ)
    {
        const float hx = sizeX * 0.5f;
        const float hz = sizeZ * 0.5f;
        const int base = static_cast<int>(Vertices.size());
        Vertices.push_back(center + glm::vec3(-hx, 0, -hz));
        Vertices.push_back(center + glm::vec3(-hx, 0, hz));
        Vertices.push_back(center + glm::vec3(hx, 0, hz));
        Vertices.push_back(center + glm::vec3(hx, 0, -hz));
        // Recast wants the normal pointing up: counter-clockwise seen from +Y in its winding.
        Indices.insert(Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void NavInputGeometry::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees)
    {
        Boxes.push_back(NavBox{center, halfExtents, yawDegrees});
    }

    void NavInputGeometry::CollectGeometry(NavInputGeometry& out) const
    {
        // Appending a container to itself would grow the very vectors being read, so collecting
        // into the same object does nothing.
        if (&out == this)
            return;
        // Indices count from this object's first vertex and must shift past those already in out:
        // with 4 vertices there, index 2 becomes 6.
        const int base = static_cast<int>(out.Vertices.size());
        out.Vertices.insert(out.Vertices.end(), Vertices.begin(), Vertices.end());
        for (int index : Indices)
            out.Indices.push_back(base + index);
        out.Boxes.insert(out.Boxes.end(), Boxes.begin(), Boxes.end());
    }

    // Stops at the first problem. Boxes alone are not enough, since they add no ground, and
    // vertices that no index uses must be finite too.
    std::string NavInputGeometry::Validate() const
    {
        if (Indices.empty())
            return "no ground triangles to walk on";
        if (Indices.size() % 3 != 0)
            return "ground index count " + std::to_string(Indices.size()) + " is not a multiple of 3";
        for (size_t i = 0; i < Vertices.size(); ++i)
            if (!Finite(Vertices[i]))
                return "ground vertex " + std::to_string(i) + " is not a finite number";
        // The sign is tested first, because a negative index cast to size_t would turn into a huge
        // number.
        for (size_t i = 0; i < Indices.size(); ++i)
            if (Indices[i] < 0 || static_cast<size_t>(Indices[i]) >= Vertices.size())
                return "ground index " + std::to_string(i) + " (" + std::to_string(Indices[i]) + ") names no vertex; there are " +
                       std::to_string(Vertices.size());
        for (size_t i = 0; i < Boxes.size(); ++i)
        {
            const NavBox& box = Boxes[i];
            if (!Finite(box.Center) || !Finite(box.HalfExtents) || !std::isfinite(box.YawDegrees))
                return "obstacle box " + std::to_string(i) + " has a value that is not a finite number";
            if (box.HalfExtents.x <= 0.0f || box.HalfExtents.y <= 0.0f || box.HalfExtents.z <= 0.0f)
                return "obstacle box " + std::to_string(i) + " has a size that is not positive";
        }
        return {};
    }

    uint64_t NavInputGeometry::Hash() const
    {
        Fnv fnv;
        // Each list is preceded by its length, so values cannot slide from the end of one list
        // into the next and still give the same byte stream.
        fnv.Int(static_cast<int64_t>(Vertices.size()));
        for (const auto& v : Vertices)
        {
            fnv.Float(v.x);
            fnv.Float(v.y);
            fnv.Float(v.z);
        }
        fnv.Int(static_cast<int64_t>(Indices.size()));
        for (int index : Indices)
            fnv.Int(index);
        fnv.Int(static_cast<int64_t>(Boxes.size()));
        for (const auto& box : Boxes)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                fnv.Float(box.Center[axis]);
                fnv.Float(box.HalfExtents[axis]);
            }
            fnv.Float(box.YawDegrees);
        }
        return fnv.Value;
    }
}
