#include "game/away/AwayComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/away/AwayEarnings.h"
#include "game/away/WelcomeBackUI.h"

void AwayComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<AwayEarnings>("AwayEarnings");
    registry.Register<WelcomeBackUI>("WelcomeBackUI");
}
