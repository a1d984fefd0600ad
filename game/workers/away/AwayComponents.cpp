#include "game/workers/away/AwayComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/workers/away/AwayEarnings.h"
#include "game/workers/away/WelcomeBackUI.h"

void AwayComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<AwayEarnings>("AwayEarnings");
    registry.Register<WelcomeBackUI>("WelcomeBackUI");
}
