#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/services/ServiceBackend.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The shipped game, headless, with the level loaded; the player acts through taps.
class EndScreensFixture : public ::testing::Test
{
protected:
    // A save (the stored JSON tree) starts from there instead of from a fresh game.
    void StartGame(const std::string& save = "")
    {
        std::string error;
        ASSERT_TRUE(game.Start(11, &error, save)) << error;
        ASSERT_TRUE(RunUntil([] { return Engine::World::Current() != nullptr && LevelLoaded(); }, 10.0f));
        game.Run(0.6f);  // the fader uncovers the level
        data = SLS::Data();
        ASSERT_NE(data, nullptr);
    }

    static bool LevelLoaded()
    {
        Engine::World* world = Engine::World::Current();
        return world != nullptr && LevelScene().rfind("Level", 0) == 0 && Find("SceneController") != nullptr;
    }

    // The loaded level scene's name, empty while none is loaded.
    static std::string LevelScene()
    {
        Engine::World* world = Engine::World::Current();
        return world != nullptr && world->SceneCount() > 1 ? world->GetSceneAt(1)->Name() : std::string();
    }

    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            if (done())
                return true;
            game.Frame();
        }
        return done();
    }

    static Engine::GameObject* Find(const std::string& name)
    {
        Engine::World* world = Engine::World::Current();
        std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
        {
            if (at.Name() == name)
                return &at;
            for (auto* child : at.GetTransform().Children())
                if (auto* found = search(child->GetGameObject()))
                    return found;
            return nullptr;
        };
        for (int i = 0; i < world->SceneCount(); ++i)
            for (auto* top : world->GetSceneAt(i)->RootObjects())
                if (auto* found = search(*top))
                    return found;
        return nullptr;
    }

    Engine::GameObject* Object(const std::string& name)
    {
        Engine::GameObject* found = Find(name);
        EXPECT_NE(found, nullptr) << "no object " << name;
        return found;
    }

    bool Shown(const std::string& name)
    {
        Engine::GameObject* object = Find(name);
        return object != nullptr && object->ActiveInHierarchy();
    }

    std::string Label(const std::string& name)
    {
        Engine::GameObject* object = Object(name);
        auto* text = object != nullptr ? object->GetComponent<Engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : std::string("<no text>");
    }

    // A finger down and up on the object, through the same input path as a player's.
    void Tap(const std::string& name)
    {
        Engine::GameObject* object = Object(name);
        ASSERT_NE(object, nullptr);
        glm::vec2 at = object->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::Input& input = game.Runtime().GetInput();
        input.PushPointer(Engine::PointerPhase::Down, at);
        game.Frame();
        input.PushPointer(Engine::PointerPhase::Up, at);
        game.Frame();
    }

    // The save tree as last written to the store.
    nlohmann::json Stored()
    {
        auto text = game.Runtime().Store().GetString(SaveLoadSystem::DataKey);
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    static int StoredInt(const nlohmann::json& tree, const char* field) { return tree["Game"][field]["Value"].get<int>(); }

    ServiceBackend& Backend() { return *game.World().GetService<ServiceBackend>(); }
    GameC& Game() { return *GameC::InstanceOrNull(); }

    ShippedGame game;
    SaveLoadData* data = nullptr;
};
