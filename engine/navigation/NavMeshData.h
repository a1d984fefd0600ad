#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // A built Detour navmesh tile as bytes, plus what it was built from.
    class NavMeshData
    {
    public:
        std::vector<uint8_t> Bytes;
        uint64_t InputHash = 0;
        int PolygonCount = 0;
        glm::vec3 BoundsMin{0.0f};
        glm::vec3 BoundsMax{0.0f};

        bool Empty() const { return Bytes.empty(); }

        bool SaveToFile(const std::string& path, std::string* error = nullptr) const;
        // Fails with a message on a missing, truncated or foreign file.
        static bool LoadFromFile(const std::string& path, NavMeshData& out, std::string* error = nullptr);
    };
}
