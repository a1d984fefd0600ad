#pragma once

#include <string>

namespace Engine
{
    // Reads outside files whole. A folder where a file should be, a missing file or a read that
    // fails part way gives false and a message naming the path and the cause; nothing throws.
    class TextFile
    {
    public:
        static bool Read(const std::string& path, std::string& out, std::string& error);
    };
}
