#pragma once

#include <vector>

namespace Engine
{
    class Canvas;
    class World;

    // The world's live canvases, kept as they are enabled and disabled, so laying out the UI
    // never has to search the scenes for them.
    class CanvasRegistry
    {
    public:
        void Add(Canvas& canvas);
        void Remove(Canvas& canvas);
        // In the order they were enabled.
        const std::vector<Canvas*>& Canvases() const { return canvases; }
        // The world's registry, made on first use.
        static CanvasRegistry& Of(World& world);

    private:
        std::vector<Canvas*> canvases;
    };
}
