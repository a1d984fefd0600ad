/*
 * Ties each component type to the name a scene file uses for it, so a changed string would no
 * longer match scenes using the old one.
 */
#include "game/upgrades/unlocks/UnlocksComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/upgrades/unlocks/ExtractorUnlocker.h"
#include "game/upgrades/unlocks/GateController.h"

void UnlocksComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<ExtractorUnlocker>("ExtractorUnlocker");
    registry.Register<GateController>("GateController");
}
