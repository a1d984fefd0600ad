#pragma once

#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/support/TreePaths.h"

#include <memory>
#include <string>

// The game over the shipped assets, headless, stepped in 1/60 s frames.
class ShippedGame
{
public:
    // False with the reason in *error when the game cannot start. A save (the stored JSON tree)
    // starts it from there instead of from a fresh game.
    bool Start(uint64_t seed, std::string* error, const std::string& save = "")
    {
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.Seed = seed;
        runtime = std::make_unique<Engine::Runtime>(options);
        if (!save.empty())
            runtime->Store().SetString(SaveLoadSystem::DataKey, save);
        return runtime->Start(
            &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, error);
    }
    void Frame() { runtime->Frame(1.0f / 60.0f); }
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            Frame();
    }
    Engine::Runtime& Runtime() { return *runtime; }
    Engine::World& World() { return runtime->GetWorld(); }

private:
    std::unique_ptr<Engine::Runtime> runtime;
};
