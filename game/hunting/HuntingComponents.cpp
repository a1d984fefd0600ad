#include "game/hunting/HuntingComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/hud/HuntZoneUI.h"
#include "game/hunting/HarpoonAnimator.h"
#include "game/hunting/HunterController.h"
#include "game/hunting/HunterUI.h"
#include "game/hunting/Net.h"
#include "game/hunting/NetAnimator.h"
#include "game/hunting/RopeController.h"
#include "game/hunting/RopeDrawer.h"

void HuntingComponents::Register(Engine::ComponentRegistry& registry)
{
    // WeaponAnimator is left out because it is abstract; NetAnimator is registered in its own
    // right.
    registry.Register<HuntZoneUI>("HuntZoneUI");
    registry.Register<HunterUI>("HunterUI");
    registry.Register<RopeDrawer>("RopeDrawer");
    registry.Register<RopeController>("RopeController");
    registry.Register<HarpoonAnimator>("HarpoonAnimator");
    registry.Register<Net>("Net");
    registry.Register<NetAnimator>("NetAnimator");
    registry.Register<HunterController>("HunterController");
}
