#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/hud/LevelUI.h"
#include "game/level/SceneController.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The shipped game started from a save written as the stored JSON tree.
class TutorialFixture : public ::testing::Test
{
public:
    struct Flags
    {
        bool purchase = false;
        bool basic = false;
        bool grass = false;
        bool upgrade = false;
    };

protected:
    void SetUp() override { Engine::Log::SetEcho(false); }

    // A save with the given flags; machines bought when the purchase is done (or asked for).
    static std::string Save(Flags flags, int coins = 0, int machines = -1)
    {
        if (machines < 0)
            machines = flags.purchase ? 1 : 0;
        nlohmann::ordered_json save;
        save["Game"]["IsPurchaseTutorialComplete"]["Value"] = flags.purchase;
        save["Game"]["IsBasicTutorialComplete"]["Value"] = flags.basic;
        save["Game"]["IsGrassTutorialComplete"]["Value"] = flags.grass;
        save["Game"]["IsUpgradeTutorialComplete"]["Value"] = flags.upgrade;
        save["Game"]["Level"]["Value"] = 1;
        save["Game"]["Coins"]["Value"] = coins;
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (int i = 0; i < machines; ++i)
            records.push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}});
        save["UpgradeData"]["ExtractorsData"]["Extractors"] = records;
        return save.dump();
    }

    // Starts the game and runs until the level is wired.
    void StartGame(const std::string& save = "")
    {
        std::string error;
        ASSERT_TRUE(game.Start(3, &error, save)) << error;
        for (int i = 0; i < 600 && Tutorial() == nullptr; ++i)
            game.Frame();
        ASSERT_NE(Tutorial(), nullptr) << "the level never loaded";
        game.Run(0.1f);
    }

public:
    static TutorialManager* TutorialOf() { return Tutorial(); }
    static TutorialManager* Tutorial()
    {
        SceneController* level = SceneController::InstanceOrNull();
        return level != nullptr && level->IsWired() ? level->Tutorial() : nullptr;
    }
    static SaveLoadData& Data() { return *SLS::Data(); }
    static std::string HudText()
    {
        LevelUI* hud = LevelUI::InstanceOrNull();
        return hud != nullptr && hud->TutorialTextShown() ? hud->TutorialText()->GetText() : "";
    }

    Engine::GameObject* Find(const std::string& name)
    {
        std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
        {
            if (at.Name() == name)
                return &at;
            for (auto* child : at.GetTransform().Children())
                if (auto* found = search(child->GetGameObject()))
                    return found;
            return nullptr;
        };
        Engine::World& world = game.World();
        for (int s = 0; s < world.SceneCount(); ++s)
            for (auto* top : world.GetSceneAt(s)->RootObjects())
                if (auto* found = search(*top))
                    return found;
        return nullptr;
    }

    ShippedGame game;
};
