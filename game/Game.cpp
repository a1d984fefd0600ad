#include "game/Game.h"

#include "engine/core/World.h"
#include "game/core/CoreComponents.h"
#include "game/core/flow/SceneController.h"
#include "game/services/ServiceBackend.h"
#include "game/services/ServiceComponents.h"
#include "game/hunting/HuntingComponents.h"
#include "game/tutorial/TutorialComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/UIComponents.h"
#include "game/upgrades/UpgradeComponents.h"
#include "game/visuals/VisualsComponents.h"
#include "game/zombies/ZombiesComponents.h"

#include <filesystem>

void Game::RegisterComponents(Engine::ComponentRegistry& registry)
{
    CoreComponents::Register(registry);
    ServiceComponents::Register(registry);
    UIComponents::Register(registry);
    HuntingComponents::Register(registry);
    TutorialComponents::Register(registry);
    VisualsComponents::Register(registry);
    UpgradeComponents::Register(registry);
    PlayerComponents::Register(registry);
    ZombiesComponents::Register(registry);
    registry.Register<SceneController>("SceneController");
}

void Game::InstallServices(Engine::World& world, const std::string& dataFolder)
{
    std::string analyticsLog = dataFolder.empty() ? std::string() : (std::filesystem::path(dataFolder) / "analytics.jsonl").string();
    world.AddService(std::make_shared<ServiceBackend>(analyticsLog));
}
