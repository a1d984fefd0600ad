#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
    // The build list, layer names and tags of the project, read from assets/project.json.
    class ProjectSettings
    {
    public:
        ProjectSettings();

        // Reads the file; on failure returns false with a message naming the file and the problem.
        bool Load(const std::string& assetRoot, std::string* error);
        bool LoadFromJson(const nlohmann::json& document, const std::string& file, std::string* error);

        const std::string& AssetRoot() const { return assetRoot; }
        const std::vector<std::string>& BuildList() const { return buildList; }
        void SetBuildList(std::vector<std::string> scenes) { buildList = std::move(scenes); }

        const std::string& LayerName(int layer) const;
        std::optional<int> LayerIndex(const std::string& name) const;
        void SetLayerName(int layer, std::string name);

        // Full path of an asset-relative path; none when it would leave the asset folder.
        std::optional<std::string> Resolve(const std::string& relativePath) const;

    private:
        std::string assetRoot;
        std::vector<std::string> buildList;
        std::array<std::string, 32> layers;
    };
}
