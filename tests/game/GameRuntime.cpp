#include "tests/game/GameRuntime.h"

#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/services/ServiceBackend.h"
#include "tests/game/TestInstantFader.h"
#include "tests/support/TreePaths.h"

#include <cmath>
#include <stdexcept>

GameRuntime::GameRuntime(const std::string& assetRoot, const std::string& dataFolder, uint64_t seed)
{
    Engine::RuntimeOptions options;
    options.AssetRoot = assetRoot;
    options.DataFolder = dataFolder;
    options.Seed = seed;
    runtime = std::make_unique<Engine::Runtime>(options);
}

GameRuntime::~GameRuntime() = default;

Engine::KeyValueStore& GameRuntime::Store() { return runtime->Store(); }

bool GameRuntime::Start()
{
    std::string folder = runtime->DataFolder();
    return runtime->Start(
        [](Engine::ComponentRegistry& registry)
        {
            Game::RegisterComponents(registry);
            registry.Register<TestInstantFader>("TestInstantFader");
        },
        [folder](Engine::World& world) { Game::InstallServices(world, folder); }, &error);
}

void GameRuntime::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        runtime->Frame(Frame);
}

// Rounds because dividing by the float 1/60 can land just under a whole number, where a plain cast
// would drop a frame. 3 seconds gives 180 frames.
void GameRuntime::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / Frame))); }

int GameRuntime::StepUntil(const std::function<bool()>& done, int limit)
{
    // A frame runs before each check, so a condition that already holds still costs one frame and
    // returns 1. A limit of 0 returns -1 without stepping.
    for (int frames = 1; frames <= limit; ++frames)
    {
        runtime->Frame(Frame);
        if (done())
            return frames;
    }
    return -1;
}

void GameRuntime::Shutdown() { runtime->Shutdown(); }

Engine::World& GameRuntime::World() { return runtime->GetWorld(); }

ServiceBackend& GameRuntime::Backend()
{
    ServiceBackend* backend = runtime->GetWorld().GetService<ServiceBackend>();
    if (backend == nullptr)
        throw std::logic_error("the game services are not installed (Start first)");
    return *backend;
}

SaveLoadSystem& GameRuntime::Saves()
{
    SaveLoadSystem* system = SaveLoadSystem::InstanceOrNull();
    if (system == nullptr)
        throw std::logic_error("no save system is registered");
    return *system;
}

std::string GameRuntime::StoredDocument() { return runtime->Store().GetString(SaveLoadSystem::DataKey, ""); }

std::string GameRuntime::RealAssets() { return BRAINSQUEEZE_ASSET_DIR; }
