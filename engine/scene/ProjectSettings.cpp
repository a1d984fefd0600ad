#include "engine/scene/ProjectSettings.h"
#include "engine/core/JsonFile.h"
#include "engine/core/TextFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Engine
{
    ProjectSettings::ProjectSettings()
    {
        // Layers not set here, such as 3 and 6 to 31, start with an empty name, which counts as
        // unnamed.
        layers[0] = "Default";
        layers[1] = "TransparentFX";
        layers[2] = "Ignore Raycast";
        layers[4] = "Water";
        layers[5] = "UI";
    }

    bool ProjectSettings::Load(const std::string& root, std::string* error)
    {
        assetRoot = root;
        std::string file = (std::filesystem::path(root) / "project.json").string();
        std::string text, readError;
        if (!TextFile::Read(file, text, readError))
        {
            if (error)
                *error = readError + " (cannot open the project file)";
            return false;
        }
        nlohmann::json document;
        if (!JsonFile::Parse(text, file, document, readError))
        {
            if (error)
                *error = readError;
            return false;
        }
        return LoadFromJson(document, file, error);
    }

    bool ProjectSettings::LoadFromJson(const nlohmann::json& document, const std::string& file, std::string* error)
    {
        auto fail = [&](const std::string& message)
        {
            if (error)
                *error = file + ": " + message;
            return false;
        };
        if (!document.is_object())
            return fail("the project file must hold a JSON object");
        for (const auto& [key, value] : document.items())
            if (key != "scenes" && key != "layers")
                return fail("unknown key '" + key + "'");
        if (document.contains("scenes"))
        {
            const auto& scenes = document["scenes"];
            if (!scenes.is_array() || scenes.empty())
                return fail("'scenes' must be a non-empty list of scene paths");
            // Values are applied while they are checked, so an error further on leaves the entries
            // accepted so far in place.
            buildList.clear();
            for (const auto& scene : scenes)
            {
                if (!scene.is_string())
                    return fail("'scenes' must hold only strings");
                buildList.push_back(scene.get<std::string>());
            }
        }
        if (document.contains("layers"))
        {
            const auto& named = document["layers"];
            if (!named.is_object())
                return fail("'layers' must map layer numbers to names");
            for (const auto& [key, value] : named.items())
            {
                int index = -1;
                try
                {
                    size_t used = 0;
                    index = std::stoi(key, &used);
                    // std::stoi stops at the first character that is not a digit, so "8x" yields 8
                    // with used = 1 of 2 and is refused. Text without a number, or one too large
                    // for int, throws and ends up as -1 as well.
                    if (used != key.size())
                        index = -1;
                }
                catch (...)
                {
                    index = -1;
                }
                if (index < 0 || index > 31)
                    return fail("layer number '" + key + "' is not within 0..31");
                if (!value.is_string())
                    return fail("layer " + key + " must be named by a string");
                layers[static_cast<size_t>(index)] = value.get<std::string>();
            }
        }
        return true;
    }

    const std::string& ProjectSettings::LayerName(int layer) const
    {
        // Static, so that the reference returned for a layer outside 0..31 stays valid after the
        // call.
        static const std::string none;
        if (layer < 0 || layer > 31)
            return none;
        return layers[static_cast<size_t>(layer)];
    }

    std::optional<int> ProjectSettings::LayerIndex(const std::string& name) const
    {
        // The lowest number wins if two layers share a name. An empty name finds nothing;
        // otherwise it would match the first unnamed layer.
        for (size_t i = 0; i < layers.size(); ++i)
            if (!name.empty() && layers[i] == name)
                return static_cast<int>(i);
        return std::nullopt;
    }

    void ProjectSettings::SetLayerName(int layer, std::string name)
    {
        // A number outside 0..31 is ignored without a message.
        if (layer >= 0 && layer <= 31)
            layers[static_cast<size_t>(layer)] = std::move(name);
    }

    std::optional<std::string> ProjectSettings::Resolve(const std::string& relativePath) const
    {
        std::filesystem::path relative(relativePath);
        if (relativePath.empty() || relative.is_absolute())
            return std::nullopt;
        // Any ".." part is refused, even in "a/../b.json", which would end up inside the folder.
        // Whole parts are compared, so a name like "..a" passes.
        for (const auto& part : relative)
            if (part == "..")
                return std::nullopt;
        // Works on the text of the path only; whether the file exists shows when the caller opens
        // it.
        return (std::filesystem::path(assetRoot) / relative).lexically_normal().string();
    }
}
