/*
 * Ties the four worker component classes to the names the registry knows them by, so each string
 * must stay paired with its class.
 */
#include "game/workers/WorkersComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/workers/HunterAssistant.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/workers/SellerAssistant.h"
#include "game/workers/SellerAssistantManager.h"

void WorkersComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<HunterAssistant>("HunterAssistant");
    registry.Register<HunterAssistantManager>("HunterAssistantManager");
    registry.Register<SellerAssistant>("SellerAssistant");
    registry.Register<SellerAssistantManager>("SellerAssistantManager");
}
