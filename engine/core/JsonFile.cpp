#include "engine/core/JsonFile.h"

#include "engine/core/TextFile.h"

#include <nlohmann/json.hpp>

namespace Engine
{
    bool JsonFile::Read(const std::string& path, nlohmann::json& out, std::string& error)
    {
        std::string text;
        if (!TextFile::Read(path, text, error))
            return false;
        return Parse(text, path, out, error);
    }

    bool JsonFile::Parse(const std::string& text, const std::string& name, nlohmann::json& out, std::string& error)
    {
        try
        {
            out = nlohmann::json::parse(text);
            return true;
        }
        catch (const nlohmann::json::parse_error& parseError)
        {
            // The library's text reads "[json.exception.parse_error.101] parse error at line 1,
            // column 5: syntax error ..."; the part from the position on is what a reader needs.
            std::string what = parseError.what();
            const size_t at = what.find(" at line ");
            error = name + ": not valid JSON" + (at != std::string::npos ? what.substr(at) : ": " + what);
            return false;
        }
    }
}
