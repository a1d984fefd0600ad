/*
 * Ties two component names to their types, so that the registry knows them by those names.
 */
#include "game/services/ServiceComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/ATTHelper.h"
#include "game/services/PlaytimeAnalytics.h"

void ServiceComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<PlaytimeAnalytics>("PlaytimeAnalytics");
    registry.Register<ATTHelper>("ATTHelper");
}
