#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestGameSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

// Runs the real game runtime over a small project written by the test: project.json, one main
// scene and any prefab files, stepping 1/60 s frames.
class ProjectFixture : public ::testing::Test
{
protected:
    void StartProject(const nlohmann::json& mainScene, const std::map<std::string, nlohmann::json>& files = {})
    {
        AnalyticsHelper::ResetForNewRun();
        root = TestFolder("core");
        std::filesystem::create_directories(root / "scenes");
        Write("project.json", {{"scenes", {"scenes/Main.scene.json"}},
                               {"layers",
                                {{"6", "Player"},
                                 {"7", "Zombie"},
                                 {"9", "Trigger"},
                                 {"10", "Ragdoll"},
                                 {"13", "Grass"},
                                 {"14", "Obstacle"},
                                 {"15", "Facilities"}}}});
        Write("scenes/Main.scene.json", mainScene);
        for (const auto& [path, value] : files)
        {
            std::filesystem::create_directories((root / path).parent_path());
            Write(path, value);
        }
        Engine::RuntimeOptions options;
        options.AssetRoot = root.string();
        options.Seed = 9;
        runtime = std::make_unique<Engine::Runtime>(options);
        std::string error;
        ASSERT_TRUE(runtime->Start(&TestGameSetup::RegisterComponents, &TestGameSetup::InstallServices, &error)) << error;
    }

    void TearDown() override
    {
        // The runtime goes first, so it is gone before its asset folder is deleted.
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // runtime starts reading.
    void Write(const std::string& path, const nlohmann::json& value) { std::ofstream(root / path) << value.dump(2); }
    void Frame() { runtime->Frame(1.0f / 60.0f); }
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20, where plain
        // truncation would run 19.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
    Engine::World& World() { return runtime->GetWorld(); }

    // Any object of the loaded scenes by name, active or not.
    Engine::GameObject* Object(const std::string& name)
    {
        // A lambda cannot call itself by name through auto, hence std::function. The search goes
        // depth first, testing an object before its children.
        std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
        {
            if (at.Name() == name)
                return &at;
            for (auto* child : at.GetTransform().Children())
                if (auto* found = search(child->GetGameObject()))
                    return found;
            return nullptr;
        };
        // Scenes are searched in index order and the first match wins, so test scenes need unique
        // names for a reliable lookup.
        for (int i = 0; i < World().SceneCount(); ++i)
            for (auto* top : World().GetSceneAt(i)->RootObjects())
                if (auto* found = search(*top))
                    return found;
        return nullptr;
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
};
