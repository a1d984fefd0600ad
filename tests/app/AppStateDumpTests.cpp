#include "tests/app/AppTest.h"
#include "tests/support/TreePaths.h"

#include <fstream>

namespace
{
    class AppStateDumpTest : public AppTest
    {
    };

    using Json = nlohmann::ordered_json;

    // Every dumped object carries the same fields, children included.
    void ExpectObjectShape(const Json& object, const std::string& where)
    {
        // A fatal assertion leaves only the current call. A malformed object therefore hides its
        // own subtree from the check, while its siblings are still visited.
        ASSERT_TRUE(object.is_object()) << where;
        for (const char* key : {"name", "tag", "layer", "active", "position", "components", "children"})
            ASSERT_TRUE(object.contains(key)) << where << " has no \"" << key << "\"";
        // The path grows by one name per level, for example Level1/Level/Gate, so a failure
        // message tells where in the tree the object sits.
        std::string path = where + "/" + object["name"].get<std::string>();
        EXPECT_TRUE(object["tag"].is_string()) << path;
        EXPECT_TRUE(object["layer"].is_number_integer()) << path;
        EXPECT_TRUE(object["active"].is_boolean()) << path;
        const Json& position = object["position"];
        // The size is tested before the elements, because indexing a const array past its end is
        // undefined in this JSON library.
        EXPECT_TRUE(position.is_array() && position.size() == 3 && position[0].is_number() && position[1].is_number() &&
                    position[2].is_number())
            << path << " position " << position.dump();
        ASSERT_TRUE(object["components"].is_array()) << path;
        for (const Json& component : object["components"])
        {
            // Must be fatal, since get<std::string>() below throws on a value that is not a
            // string.
            ASSERT_TRUE(component.is_string()) << path;
            // Components made by code have no registered name; their class must still show.
            EXPECT_NE(component, "Component") << path;
            EXPECT_FALSE(component.get<std::string>().empty()) << path;
        }
        ASSERT_TRUE(object["children"].is_array()) << path;
        for (const Json& child : object["children"])
            ExpectObjectShape(child, path);
    }

    // Compares whole names, so "Canvas" does not match "MenuCanvas". The object must have a
    // "components" list, because a const lookup cannot add one.
    bool Lists(const Json& object, const std::string& component)
    {
        for (const Json& name : object["components"])
            if (name == component)
                return true;
        return false;
    }

    // Looks only at the items of this list, not at their children, so nested objects are reached
    // one call per level. The first match wins when names repeat. The pointer refers into the list
    // and is valid only as long as the list is; null means no match.
    const Json* FindByName(const Json& list, const std::string& name)
    {
        for (const Json& item : list)
            if (item.value("name", "") == name)
                return &item;
        return nullptr;
    }
}

TEST_F(AppStateDumpTest, DumpHoldsBothScenesAndTheSaveTree)
{
    std::filesystem::path dump = Root() / "dump.json";
    AppResult result = RunHeadless({"--frames", "300", "--dump-state", dump.string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    Json state = ReadJson(dump);
    // ReadJson returns null after a failure, so the test stops here in that case.
    ASSERT_TRUE(state.is_object());
    ASSERT_TRUE(state.contains("scenes") && state["scenes"].is_array()) << state.dump(2);
    ASSERT_TRUE(state.contains("save")) << state.dump(2);

    const Json& scenes = state["scenes"];
    // The count is fatal because the checks below use fixed indices.
    ASSERT_EQ(scenes.size(), 2u) << scenes.dump(2);
    EXPECT_EQ(scenes[0]["name"], "Main");
    EXPECT_EQ(scenes[1]["name"], "Level1");
    for (const Json& scene : scenes)
    {
        ASSERT_TRUE(scene.contains("objects") && scene["objects"].is_array()) << scene.dump(2);
        EXPECT_FALSE(scene["objects"].empty()) << scene["name"];
        for (const Json& object : scene["objects"])
            ExpectObjectShape(object, scene["name"].get<std::string>());
    }

    // Values from the scene files make it through: a named layer and a child's position.
    const Json* menu = FindByName(scenes[0]["objects"], "MenuCanvas");
    ASSERT_NE(menu, nullptr);
    const Json* holder = FindByName((*menu)["children"], "UIHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ((*holder)["layer"], 5);
    const Json* level = FindByName(scenes[1]["objects"], "Level");
    ASSERT_NE(level, nullptr);
    const Json* gate = FindByName((*level)["children"], "Gate");
    ASSERT_NE(gate, nullptr);
    // Where the level file puts it (the designers move it; the dump must follow).
    std::ifstream levelFile(std::string(BRAINSQUEEZE_ASSET_DIR) + "/scenes/Level1.scene.json");
    Json levelScene = Json::parse(levelFile);
    const Json* fileLevel = FindByName(levelScene["objects"], "Level");
    ASSERT_NE(fileLevel, nullptr);
    const Json* fileGate = FindByName((*fileLevel)["children"], "Gate");
    ASSERT_NE(fileGate, nullptr);
    // Both sides are read as double, so a coordinate written as 2 in one file and 2.0 in the other
    // still compares equal.
    for (size_t axis = 0; axis < 3; ++axis)
        EXPECT_DOUBLE_EQ((*gate)["position"][axis].get<double>(), (*fileGate)["position"][axis].get<double>());

    // The save part is the stored document itself, in its order.
    EXPECT_EQ(state["save"].dump(), DefaultSave);
}

TEST_F(AppStateDumpTest, SameSeedGivesTheSameState)
{
    // Separate data folders, so the second run does not start from the first one's save.
    std::vector<Json> states;
    // The run name serves both as the data folder and as the name of the dump file, so neither run
    // can overwrite the other's output.
    for (const char* run : {"first", "second"})
    {
        std::filesystem::path dump = Root() / (std::string(run) + ".json");
        AppResult result = RunHeadless({"--frames", "300", "--seed", "12345", "--dump-state", dump.string()}, Root() / run);
        ASSERT_EQ(result.ExitCode, 0) << result.Describe();
        states.push_back(ReadJson(dump));
    }
    // Neither part holds wall-clock time; a field that does would have to be left out here.
    ASSERT_TRUE(states[0].contains("scenes") && states[0].contains("save"));
    // Without the count, two dumps with equally empty scene lists would pass as equal.
    EXPECT_EQ(states[0]["scenes"].size(), 2u);
    EXPECT_EQ(states[0]["scenes"], states[1]["scenes"]);
    EXPECT_EQ(states[0]["save"], states[1]["save"]);
}

TEST_F(AppStateDumpTest, AnUnwritableDumpPathFailsTheRunAndNamesIt)
{
    // Found before the first frame, as a bad flag value.
    std::filesystem::path dump = Root() / "no-such-folder" / "dump.json";
    AppResult result = RunHeadless({"--frames", "10", "--dump-state", dump.string()});
    EXPECT_EQ(result.ExitCode, 2) << result.Describe();
    EXPECT_EQ(result.Out.find("Ran "), std::string::npos) << "no frame runs\n" << result.Describe();
    EXPECT_NE(result.Err.find(dump.string()), std::string::npos) << result.Describe();
}

TEST_F(AppStateDumpTest, EveryObjectListsWhatItIs)
{
    std::filesystem::path dump = Root() / "dump.json";
    AppResult result = RunHeadless({"--frames", "120", "--dump-state", dump.string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    Json state = ReadJson(dump);
    // Guards the fixed indices below: 1 for the level and 0 for the menu.
    ASSERT_EQ(state["scenes"].size(), 2u);
    for (const Json& scene : state["scenes"])
        for (const Json& object : scene["objects"])
            ExpectObjectShape(object, scene["name"].get<std::string>());
    // These are the top-level objects of the level, so HUD and Player are expected to be roots and
    // not children of something else.
    const Json& level = state["scenes"][1]["objects"];
    const Json* hud = FindByName(level, "HUD");
    ASSERT_NE(hud, nullptr);
    // One object must list all three names; the printed list shows which one is absent.
    EXPECT_TRUE(Lists(*hud, "Canvas") && Lists(*hud, "RectTransform") && Lists(*hud, "LevelUI")) << (*hud)["components"].dump();
    const Json* player = FindByName(level, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(Lists(*player, "PlayerController")) << (*player)["components"].dump();
    const Json* menu = FindByName(state["scenes"][0]["objects"], "MenuCanvas");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Lists(*menu, "MenuUI")) << (*menu)["components"].dump();
}
