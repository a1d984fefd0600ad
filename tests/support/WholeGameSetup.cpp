#include "game/Game.h"
#include "tests/support/TestGameSetup.h"

void TestGameSetup::RegisterComponents(Engine::ComponentRegistry& registry) { Game::RegisterComponents(registry); }

void TestGameSetup::InstallServices(Engine::World& world) { Game::InstallServices(world, ""); }
