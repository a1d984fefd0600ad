/*
 * Finds a world's render registry among its services, creating and adding an empty one on the
 * first request.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/World.h"

namespace Engine
{
    RenderRegistry& RenderRegistry::Of(World& world)
    {
        if (auto* registry = world.GetService<RenderRegistry>())
            return *registry;
        auto registry = std::make_shared<RenderRegistry>();
        world.AddService(registry);
        return *registry;
    }
}
