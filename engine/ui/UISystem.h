#pragma once

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiLayout.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
    class Canvas;
    class Graphic;

    // Routes the frame's pointer events to the UI: hit tests screen-space canvases topmost first
    // (higher sorting order, then later in the hierarchy), the first raycast target hit takes the
    // event (blocking what lies below) and hands it to the nearest handler above it.
    class UISystem : public IFrameHook
    {
    public:
        static constexpr float DragThreshold = 5.0f;  // pixels

        void BeginFrame(World& world) override;

        // Raycast targets under a window-pixel point, topmost first.
        std::vector<Graphic*> RaycastAll(World& world, glm::vec2 windowPixels) const;
        Graphic* Raycast(World& world, glm::vec2 windowPixels) const;
        bool IsPointerOverUI(World& world, glm::vec2 windowPixels) const { return Raycast(world, windowPixels) != nullptr; }
        int PressedPointers() const;

    private:
        struct Press
        {
            int PointerId = 0;
            Ref<GameObject> DownTarget;
            Ref<GameObject> ClickTarget;
            Ref<GameObject> DragTarget;
            glm::vec2 PressPosition{0.0f};
            bool Dragging = false;
            bool Active = false;
        };
        Press& PressOf(int pointerId);
        std::vector<Graphic*> RaycastAll(World& world, glm::vec2 windowPixels, bool firstOnly) const;

        std::vector<Press> presses;
        mutable UiLayout layout;
    };
}
