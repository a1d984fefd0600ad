#include "engine/navigation/NavMeshData.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine
{
    namespace
    {
        constexpr char Magic[4] = {'B', 'S', 'N', 'M'};
        constexpr uint32_t Version = 1;

        // Goes to disk as it lies in memory: 4 + 4 + 8 + 8 + 4 + 4 + 24 = 56 bytes, with no
        // padding. Reordering or resizing a field changes the format, so Version has to change
        // with it.
        struct FileHeader
        {
            char Magic[4];
            uint32_t Version;
            uint64_t InputHash;
            uint64_t Checksum;
            int32_t PolygonCount;
            uint32_t Size;
            float Bounds[6];
        };

        // Xor, then multiply, wrapping modulo 2^64, so the order of the bytes counts too. Changing
        // either constant makes existing files fail the check on load.
        uint64_t Checksum(const std::vector<uint8_t>& bytes)
        {
            uint64_t value = 1469598103934665603ull;
            for (uint8_t byte : bytes)
                value = (value ^ byte) * 1099511628211ull;
            return value;
        }

        // The result is always false, so callers can report and leave in one statement; a null
        // error drops the message.
        bool Fail(std::string* error, std::string message)
        {
            if (error != nullptr)
                *error = std::move(message);
            return false;
        }
    }

    bool NavMeshData::SaveToFile(const std::string& path, std::string* error) const
    {
        if (Bytes.empty())
            return Fail(error, "navmesh '" + path + "': nothing to save, the mesh is empty");
        FileHeader header{};
        std::memcpy(header.Magic, Magic, sizeof Magic);
        header.Version = Version;
        header.InputHash = InputHash;
        header.Checksum = Checksum(Bytes);
        header.PolygonCount = PolygonCount;
        header.Size = static_cast<uint32_t>(Bytes.size());
        for (int i = 0; i < 3; ++i)
        {
            header.Bounds[i] = BoundsMin[i];
            header.Bounds[3 + i] = BoundsMax[i];
        }
        // Written beside and renamed over, so a crash never leaves half a cache behind.
        const std::string temporary = path + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            if (!file)
                return Fail(error, "navmesh '" + path + "': cannot write the file");
            file.write(reinterpret_cast<const char*>(&header), sizeof header);
            file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
            if (!file)
                return Fail(error, "navmesh '" + path + "': writing failed");
        }
        // The block above has closed the stream by now, so its buffer is handed over before the
        // file takes its final name.
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
        {
            std::remove(temporary.c_str());
            return Fail(error, "navmesh '" + path + "': cannot replace the file");
        }
        return true;
    }

    bool NavMeshData::LoadFromFile(const std::string& path, NavMeshData& out, std::string* error)
    {
        std::error_code status;
        if (std::filesystem::is_directory(path, status))
            return Fail(error, "navmesh '" + path + "': is a folder, not a file");
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return Fail(error, "navmesh '" + path + "': file not found");
        FileHeader header{};
        if (!file.read(reinterpret_cast<char*>(&header), sizeof header))
            return Fail(error, "navmesh '" + path + "': file is too short to be a navmesh");
        if (std::memcmp(header.Magic, Magic, sizeof Magic) != 0)
            return Fail(error, "navmesh '" + path + "': not a navmesh file");
        if (header.Version != Version)
            return Fail(error,
                        "navmesh '" + path + "': file version " + std::to_string(header.Version) + ", expected " + std::to_string(Version));
        NavMeshData data;
        data.Bytes.resize(header.Size);
        if (header.Size == 0 || !file.read(reinterpret_cast<char*>(data.Bytes.data()), header.Size))
            return Fail(error, "navmesh '" + path + "': file is truncated");
        if (Checksum(data.Bytes) != header.Checksum)
            return Fail(error, "navmesh '" + path + "': file is corrupt (checksum mismatch)");
        data.InputHash = header.InputHash;
        data.PolygonCount = header.PolygonCount;
        for (int i = 0; i < 3; ++i)
        {
            data.BoundsMin[i] = header.Bounds[i];
            data.BoundsMax[i] = header.Bounds[3 + i];
        }
        out = std::move(data);
        return true;
    }
}
