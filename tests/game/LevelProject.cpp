/*
 * Writes the JSON files of a playable test project into a folder: a project file, a main scene and
 * the numbered level scenes. The public fields are read when WriteTo runs, so they must be set
 * before it.
 */
#include "tests/game/LevelProject.h"

#include "tests/game/TempFolder.h"

#include <sstream>

void LevelProject::WriteTo(const TempFolder& folder) const
{
    // The main scene comes first and so gets build number 0, which makes the build number of each
    // level scene equal to its level number.
    std::string sceneList = R"("scenes/Main.scene.json")";
    for (int level = 1; level <= Levels; ++level)
    {
        std::string path = "scenes/Level" + std::to_string(level) + ".scene.json";
        sceneList += ", \"" + path + "\"";
        folder.Write(path, R"({ "objects": [
  { "name": "SceneController", "components": [ { "type": "SceneController" } ] },
  { "name": ")" + MarkerName(level) +
                               R"(" }
] })");
    }
    folder.Write("project.json", "{ \"scenes\": [" + sceneList + "] }");

    std::ostringstream delay;
    delay << SaveDelay;
    // The comma belongs to the optional text, so the component list stays valid JSON when the
    // provider is left out.
    std::string provider = WithProvider ? R"(, { "type": "SceneLevelsProvider", "activateNewScene": true })" : "";
    folder.Write("scenes/Main.scene.json", R"({ "objects": [
  { "name": "Game", "components": [ { "type": "GameC" } ] },
  { "name": "Levels", "components": [ { "type": "LevelsController", "levelOffset": )" +
                                               std::to_string(LevelOffset) + " }" + provider + R"( ] },
  { "name": "SaveLoadSystem", "components": [ { "type": "SaveLoadSystem", "saveDelay": )" +
                                               delay.str() + R"( } ] },
  { "name": "MenuCanvas", "components": [ { "type": "MenuUI" } ] },
  { "name": "SceneFader", "components": [ { "type": "TestInstantFader" } ] }
] })");
}
