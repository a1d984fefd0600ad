#include "engine/jobs/JobSystem.h"
#include "game/core/CoreComponents.h"
#include "game/services/ServiceBackend.h"
#include "game/services/ServiceComponents.h"
#include "tests/support/TestGameSetup.h"

#include <memory>

// These tests link game_core alone: its types and those of the libraries below it.
void TestGameSetup::RegisterComponents(Engine::ComponentRegistry& registry)
{
    CoreComponents::Register(registry);
    ServiceComponents::Register(registry);
}

void TestGameSetup::InstallServices(Engine::World& world)
{
    world.AddService(std::make_shared<ServiceBackend>(""));
    if (world.GetService<Engine::JobSystem>() == nullptr)
        world.AddService(std::make_shared<Engine::JobSystem>(1));
}
