#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace Engine
{
    bool TextFile::Read(const std::string& path, std::string& out, std::string& error)
    {
        std::error_code status;
        if (std::filesystem::is_directory(path, status))
        {
            error = path + ": is a folder, not a file";
            return false;
        }
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file)
        {
            const int cause = errno;
            error = path + (cause == ENOENT ? std::string(": file not found")
                                            : ": cannot open the file (" + std::string(std::strerror(cause)) + ")");
            return false;
        }
        std::string text;
        char buffer[16384];
        for (;;)
        {
            const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
            text.append(buffer, got);
            if (got < sizeof buffer)
                break;
        }
        if (std::ferror(file.get()))
        {
            error = path + ": cannot read the file (" + std::string(std::strerror(errno)) + ")";
            return false;
        }
        out = std::move(text);
        return true;
    }
}
