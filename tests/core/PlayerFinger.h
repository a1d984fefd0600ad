#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Presses the shipped game's UI as a player would: at an object's place on the screen, through
// the same input path the window feeds, one pointer event per frame.
class PlayerFinger
{
public:
    explicit PlayerFinger(ShippedGame& game) : game(game) {}

    // By name in any loaded scene, active or not.
    Engine::GameObject* Find(const std::string& name) const
    {
        std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
        {
            if (at.Name() == name && !at.IsDestroyed())
                return &at;
            for (auto* child : at.GetTransform().Children())
                if (auto* found = search(child->GetGameObject()))
                    return found;
            return nullptr;
        };
        Engine::World& world = game.World();
        for (int s = 0; s < world.SceneCount(); ++s)
            for (auto* root : world.GetSceneAt(s)->RootObjects())
                if (auto* found = search(*root))
                    return found;
        return nullptr;
    }

    // Window pixels of the object's centre in this frame's layout (-1, -1 when it is not laid out).
    glm::vec2 Where(const std::string& name) const
    {
        Engine::UiLayout layout;
        layout.Build(game.World());
        const Engine::UiLayoutEntry* entry = layout.Find(Find(name));
        return entry != nullptr ? entry->ScreenArea.Center() : glm::vec2(-1.0f);
    }

    void Down(const std::string& name, int pointerId = 0) { Push(Engine::PointerPhase::Down, name, pointerId); }
    void Up(const std::string& name, int pointerId = 0) { Push(Engine::PointerPhase::Up, name, pointerId); }
    void Tap(const std::string& name, int pointerId = 0)
    {
        Down(name, pointerId);
        Up(name, pointerId);
    }
    void Type(const std::string& text)
    {
        game.Runtime().GetInput().PushText(text);
        game.Frame();
    }

private:
    void Push(Engine::PointerPhase phase, const std::string& name, int pointerId)
    {
        glm::vec2 at = Where(name);
        EXPECT_GE(at.x, 0.0f) << name << " is not on the screen";
        game.Runtime().GetInput().PushPointer(phase, at, pointerId);
        game.Frame();
    }

    ShippedGame& game;
};
