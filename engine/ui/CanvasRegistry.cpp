/*
 * Keeps a list of canvases per world, found through the world's services and created when absent.
 */
#include "engine/ui/CanvasRegistry.h"

#include "engine/core/World.h"

#include <algorithm>
#include <memory>

namespace Engine
{
    void CanvasRegistry::Add(Canvas& canvas)
    {
        // A canvas added twice must stay listed once.
        if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end())
            canvases.push_back(&canvas);
    }

    // Removing an unlisted canvas does nothing.
    void CanvasRegistry::Remove(Canvas& canvas) { std::erase(canvases, &canvas); }

    CanvasRegistry& CanvasRegistry::Of(World& world)
    {
        if (CanvasRegistry* found = world.GetService<CanvasRegistry>())
            return *found;
        auto made = std::make_shared<CanvasRegistry>();
        world.AddService(made);
        return *made;
    }
}
