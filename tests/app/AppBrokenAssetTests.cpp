#include "tests/app/AppTest.h"
#include "tests/support/TreePaths.h"

#include <functional>

namespace
{
    class AppBrokenAssetTest : public AppTest
    {
    };

    using Json = nlohmann::ordered_json;
    namespace fs = std::filesystem;

    // Looks at the scene's top-level objects only, not at their children. The result refers into
    // the scene, so a change to it is what EditScene writes back.
    Json& ObjectNamed(Json& scene, const std::string& name)
    {
        for (Json& object : scene["objects"])
            if (object.value("name", "") == name)
                return object;
        throw std::runtime_error("no object " + name + " in the scene file");
    }

    // Returns the first match, also by reference, so an object with two components of one type
    // only gives access to the first.
    Json& ComponentOfType(Json& object, const std::string& type)
    {
        for (Json& component : object["components"])
            if (component.value("type", "") == type)
                return component;
        throw std::runtime_error("no component " + type + " on " + object.value("name", ""));
    }

    // Reads a scene of the copied assets, lets the row change it, writes it back.
    void EditScene(const fs::path& assets, const std::string& file, const std::function<void(Json&)>& edit)
    {
        fs::path path = assets / "scenes" / file;
        Json scene = AppTest::ReadJson(path);
        edit(scene);
        AppTest::WriteText(path, scene.dump(2));
    }

    void FolderInstead(const fs::path& assets, const std::string& file)
    {
        fs::remove(assets / file);
        fs::create_directories(assets / file);
    }

    struct Break
    {
        std::string What;
        std::function<void(const fs::path& assets)> Apply;
        std::vector<std::string> Named;  // file, object, field: each must be in the message
    };
}

TEST_F(AppBrokenAssetTest, BrokenAssetsFailTheRunNamingFileObjectAndField)
{
    const std::vector<Break> breaks = {
        {"unknown component type",
         [](const fs::path& assets) {
             EditScene(assets, "Main.scene.json",
                       [](Json& scene) { ComponentOfType(ObjectNamed(scene, "Game"), "GameC")["type"] = "GameZ"; });
         },
         {"scenes/Main.scene.json", "Game", "GameZ"}},
        {"unknown field",
         [](const fs::path& assets)
         {
             EditScene(assets, "Main.scene.json",
                       [](Json& scene) { ComponentOfType(ObjectNamed(scene, "SaveLoadSystem"), "SaveLoadSystem")["savedelay"] = 2.0; });
         },
         {"scenes/Main.scene.json", "SaveLoadSystem", "savedelay"}},
        {"wrong type",
         [](const fs::path& assets)
         {
             EditScene(assets, "Main.scene.json",
                       [](Json& scene) { ComponentOfType(ObjectNamed(scene, "SaveLoadSystem"), "SaveLoadSystem")["saveDelay"] = "soon"; });
         },
         {"scenes/Main.scene.json", "SaveLoadSystem", "saveDelay"}},
        {"dangling reference",
         [](const fs::path& assets)
         {
             EditScene(assets, "Main.scene.json",
                       [](Json& scene) {
                           ComponentOfType(ObjectNamed(scene, "MenuCanvas"), "MenuUI")["uiHolder"] = Json{{"ref", "nowhere"}};
                       });
         },
         {"scenes/Main.scene.json", "MenuCanvas", "uiHolder", "nowhere"}},
        {"wrong type in the level scene, loaded later",
         [](const fs::path& assets)
         {
             EditScene(assets, "Level1.scene.json",
                       [](Json& scene)
                       {
                           for (Json& child : ObjectNamed(scene, "Level")["children"])
                               if (child["name"] == "Gate")
                                   child["position"] = Json::parse(R"([0, "x", 12])");
                       });
         },
         {"scenes/Level1.scene.json", "Gate", "position"}},
        {"level scene listed in project.json but missing",
         [](const fs::path& assets) { fs::remove(assets / "scenes" / "Level1.scene.json"); },
         {"scenes/Level1.scene.json"}},
        {"scene file that is not JSON",
         [](const fs::path& assets)
         {
             std::string text = AppTest::ReadText(assets / "scenes" / "Main.scene.json");
             AppTest::WriteText(assets / "scenes" / "Main.scene.json", text.substr(0, text.size() / 2));
         },
         {"scenes/Main.scene.json"}},
        {"project file that is not JSON",
         [](const fs::path& assets) { AppTest::WriteText(assets / "project.json", "{\"scenes\": ["); },
         {"project.json"}},
        // A folder where each kind of file should be: a clear message, never an abort.
        {"folder instead of the project file",
         [](const fs::path& assets) { FolderInstead(assets, "project.json"); },
         {"project.json", "is a folder"}},
        {"folder instead of the physics settings",
         [](const fs::path& assets) { FolderInstead(assets, "physics.json"); },
         {"physics.json", "is a folder"}},
        {"folder instead of a level scene",
         [](const fs::path& assets) { FolderInstead(assets, "scenes/Level1.scene.json"); },
         {"scenes/Level1.scene.json", "is a folder"}},
        {"folder instead of a prefab",
         [](const fs::path& assets) { FolderInstead(assets, "prefabs/Player.prefab.json"); },
         {"prefabs/Player.prefab.json", "is a folder"}},
        {"prefab only made during play with an unknown component",
         [](const fs::path& assets)
         {
             fs::path file = assets / "prefabs/trade/Trade.prefab.json";
             std::string text = AppTest::ReadText(file);
             const std::string used = "\"type\": \"MoneyStack\"";
             text.replace(text.find(used), used.size(), "\"type\": \"MoneyStackz\"");
             AppTest::WriteText(file, text);
         },
         {"prefabs/trade/Trade.prefab.json", "MoneyStackz"}},
        {"folder instead of the icons", [](const fs::path& assets) { FolderInstead(assets, "icons.json"); }, {"icons.json", "is a folder"}},
        {"icon with a shape misspelt",
         [](const fs::path& assets)
         {
             std::string text = AppTest::ReadText(assets / "icons.json");
             const std::string used = "{\"name\": \"coin\", \"layers\": [\n      {\"shape\": {\"circle\"";
             text.replace(text.find(used), used.size(), "{\"name\": \"coin\", \"layers\": [\n      {\"shape\": {\"circel\"");
             AppTest::WriteText(assets / "icons.json", text);
         },
         {"icons.json", "\"coin\"", "layers[0]", "unknown shape \"circel\""}},
        {"folder instead of a data asset",
         [](const fs::path& assets) { FolderInstead(assets, "data/upgrades/PlayerSpeed.json"); },
         {"data/upgrades/PlayerSpeed.json", "is a folder"}},
    };
    for (size_t i = 0; i < breaks.size(); ++i)
    {
        SCOPED_TRACE(breaks[i].What);
        fs::path assets = Root() / ("assets" + std::to_string(i));
        fs::copy(BRAINSQUEEZE_ASSET_DIR, assets, fs::copy_options::recursive);
        breaks[i].Apply(assets);
        AppResult result = RunHeadless({"--frames", "120", "--assets", assets.string()}, Root() / ("data" + std::to_string(i)));
        EXPECT_EQ(result.ExitCode, 1) << result.Describe();
        for (const std::string& name : breaks[i].Named)
            EXPECT_NE(result.Err.find(name), std::string::npos) << "stderr does not name " << name << "\n" << result.Describe();
    }
}
