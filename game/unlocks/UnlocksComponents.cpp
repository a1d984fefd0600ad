#include "game/unlocks/UnlocksComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/unlocks/ExtractorUnlocker.h"
#include "game/unlocks/GateController.h"

void UnlocksComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<ExtractorUnlocker>("ExtractorUnlocker");
    registry.Register<GateController>("GateController");
}
