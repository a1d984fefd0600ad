#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine
{
    // Reads an outside file and parses it as JSON. A file that cannot be read gives TextFile's
    // message; text that is not JSON gives "<path>: not valid JSON at line L, column C: <what the
    // parser found>". Either way the result is false, out is left as it was and nothing throws.
    class JsonFile
    {
    public:
        static bool Read(const std::string& path, nlohmann::json& out, std::string& error);
        // The same for a text already in memory; name stands for the path in the message.
        static bool Parse(const std::string& text, const std::string& name, nlohmann::json& out, std::string& error);
    };
}
