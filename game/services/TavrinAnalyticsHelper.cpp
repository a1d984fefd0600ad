#include "game/services/TavrinAnalyticsHelper.h"

#include "engine/core/World.h"
#include "game/services/ServiceBackend.h"

void TavrinAnalyticsHelper::HireEvent(const std::string& name)
{
    Engine::World* world = Engine::World::Current();
    ServiceBackend* backend = world != nullptr ? world->GetService<ServiceBackend>() : nullptr;
    if (backend == nullptr)
        return;
    // A custom game event, explicitly called, with the name as additional data and parameter,
    // fired to the attribution connector only.
    nlohmann::json additional = {{"name", name}};
    nlohmann::json parameters = {{"name", name}};
    backend->Record("publisher", "Hire",
                    {{"eventType", "custom"},
                     {"explicitlyCalled", true},
                     {"targetSdks", nlohmann::json::array()},
                     {"additionalData", additional},
                     {"parameters", parameters},
                     {"connector", "attribution"}});
}
