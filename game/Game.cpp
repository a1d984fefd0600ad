#include "game/Game.h"
#include "game/level/LevelShockWaves.h"
#include "game/level/LevelSounds.h"

#include "engine/core/World.h"
#include "engine/jobs/JobSystem.h"
#include "game/away/AwayComponents.h"
#include "game/console/DeveloperAccessSettings.h"
#include "game/console/DevtoolsComponents.h"
#include "game/core/CoreComponents.h"
#include "game/hunting/HuntingComponents.h"
#include "game/level/MenuUI.h"
#include "game/level/SceneController.h"
#include "game/motion/MotionComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/production/ProductionComponents.h"
#include "game/services/ServiceBackend.h"
#include "game/services/ServiceComponents.h"
#include "game/shops/ShopsComponents.h"
#include "game/trade/TradeComponents.h"
#include "game/tutorial/TutorialComponents.h"
#include "game/ui/UIComponents.h"
#include "game/unlocks/UnlocksComponents.h"
#include "game/upgrades/UpgradeComponents.h"
#include "game/visuals/VisualsComponents.h"
#include "game/workers/WorkersComponents.h"
#include "game/zombies/ZombiesComponents.h"

#include <filesystem>

void Game::RegisterComponents(Engine::ComponentRegistry& registry)
{
    CoreComponents::Register(registry);
    ServiceComponents::Register(registry);
    UIComponents::Register(registry);
    MotionComponents::Register(registry);
    HuntingComponents::Register(registry);
    TutorialComponents::Register(registry);
    VisualsComponents::Register(registry);
    UpgradeComponents::Register(registry);
    ShopsComponents::Register(registry);
    PlayerComponents::Register(registry);
    ZombiesComponents::Register(registry);
    TradeComponents::Register(registry);
    ProductionComponents::Register(registry);
    UnlocksComponents::Register(registry);
    WorkersComponents::Register(registry);
    DevtoolsComponents::Register(registry);
    AwayComponents::Register(registry);
    registry.Register<SceneController>("SceneController");
    registry.Register<MenuUI>("MenuUI");
    registry.Register<LevelSounds>("LevelSounds");
    registry.Register<LevelShockWaves>("LevelShockWaves");
}

void Game::InstallServices(Engine::World& world, const std::string& dataFolder)
{
    std::string analyticsLog = dataFolder.empty() ? std::string() : (std::filesystem::path(dataFolder) / "analytics.jsonl").string();
    world.AddService(std::make_shared<ServiceBackend>(analyticsLog));
    world.AddService(std::make_shared<DeveloperAccessSettings>(DeveloperAccessSettings::Load(dataFolder)));
    // Shock-wave listeners hand their distance computation to the job system (one worker is plenty).
    if (world.GetService<Engine::JobSystem>() == nullptr)
        world.AddService(std::make_shared<Engine::JobSystem>(1));
}
