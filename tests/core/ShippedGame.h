#pragma once

#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/support/TreePaths.h"

#include <memory>
#include <string>

// The game over the shipped assets, headless, stepped in 1/60 s frames.
class ShippedGame
{
public:
    // False with the reason in *error when the game cannot start.
    bool Start(uint64_t seed, std::string* error)
    {
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.Seed = seed;
        runtime = std::make_unique<Engine::Runtime>(options);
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
