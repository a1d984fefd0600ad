#include "game/hunting/HuntingComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/hunting/display/HuntZoneUI.h"

void HuntingComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<HuntZoneUI>("HuntZoneUI");
}
