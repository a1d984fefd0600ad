#include "engine/render/Mesh.h"
#include "game/shops/ModelMesh.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using nlohmann::json;

TEST(ModelMesh, PartsMergeIntoOneTintedMesh)
{
    Engine::FieldContext context;
    ModelMesh model;
    json file = {{"name", "Gun"},
                 {"parts",
                  {{{"mesh", "box"}, {"color", "#FF0000"}},
                   {{"mesh", "box"}, {"position", {0, 0, 2}}, {"rotation", {90, 0, 0}}, {"scale", {1, 1, 2}}, {"color", "#0000FF"}}}}};
    ASSERT_TRUE(ModelMesh::FromJson(file, model, context)) << context.Error;
    const Engine::Mesh& mesh = *model.Mesh();
    EXPECT_EQ(mesh.Name, "Gun");
    ASSERT_EQ(mesh.Positions.size(), mesh.Colors.size());
    // The second box is moved out along z and stretched there (rotated, its y becomes z).
    float farthest = 0.0f;
    for (size_t i = 0; i < mesh.Positions.size(); ++i)
    {
        farthest = std::max(farthest, mesh.Positions[i].z);
        const glm::vec4 colour = mesh.Colors[i];
        EXPECT_TRUE(colour == glm::vec4(1, 0, 0, 1) || colour == glm::vec4(0, 0, 1, 1));
    }
    EXPECT_NEAR(farthest, 2.5f, 1e-4f);
}

TEST(ModelMesh, BrokenFilesSayWhatIsWrong)
{
    const std::vector<std::pair<json, std::string>> cases = {
        {json::object(), "lists its \"parts\""},
        {{{"parts", json::array()}}, "lists its \"parts\""},
        {{{"parts", {{{"mesh", "teapot"}}}}}, "parts[0]: unknown mesh 'teapot'"},
        {{{"parts", {{{"mesh", "box"}}, {{"color", "#FFFFFF"}}}}}, "parts[1]: a part names its primitive \"mesh\""},
        {{{"parts", {{{"mesh", "box"}, {"size", 2}}}}}, "unknown key 'size' in a part"},
        {{{"parts", {{{"mesh", "box"}, {"scale", "big"}}}}}, "parts[0]: scale: "},
        {{{"parts", {{{"mesh", "box"}}}}, {"colour", "#FFFFFF"}}, "unknown key 'colour' in a model mesh"},
    };
    for (const auto& [file, message] : cases)
    {
        Engine::FieldContext context;
        ModelMesh model;
        EXPECT_FALSE(ModelMesh::FromJson(file, model, context)) << file.dump();
        EXPECT_NE(context.Error.find(message), std::string::npos) << file.dump() << " said: " << context.Error;
    }
}

TEST(ModelMesh, EveryShippedWeaponTierLoads)
{
    const std::filesystem::path folder = std::filesystem::path(BRAINSQUEEZE_ASSET_DIR) / "data" / "weapons";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::ifstream in(entry.path());
        json file = json::parse(in);
        Engine::FieldContext context;
        ModelMesh model;
        EXPECT_TRUE(ModelMesh::FromJson(file, model, context)) << entry.path() << ": " << context.Error;
        EXPECT_TRUE(model.Mesh() && model.Mesh()->Validate().empty()) << entry.path();
        ++loaded;
    }
    EXPECT_EQ(loaded, 8);  // four tiers of each weapon
}
