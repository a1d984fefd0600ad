#pragma once

#include "engine/ui/RectTransform.h"

#include <vector>

namespace Engine
{
    class Canvas;
    class GameObject;
    class World;

    // One placed UI object of a frame's layout, in drawing order (back to front).
    struct UiLayoutEntry
    {
        GameObject* Object = nullptr;
        const Canvas* Owner = nullptr;
        Rect CanvasArea;        // final rectangle in canvas units, scales applied
        Rect ScreenArea;        // the same in window pixels (Min = top-left)
        float Alpha = 1.0f;     // product of the canvas groups above
        glm::vec2 Scale{1.0f};  // accumulated scale (text sizes follow it)
        bool BlocksRaycasts = true;
        bool Interactable = true;
    };

    // How one canvas's units land on the window: pixels = Origin + (x, -y) * Scale.
    struct UiCanvasMapping
    {
        const Canvas* Owner = nullptr;
        glm::vec2 Origin{0.0f};  // window pixels of the canvas's bottom-left corner
        float Scale = 1.0f;      // window pixels per canvas unit
        glm::vec2 ToScreen(glm::vec2 canvasPoint) const { return {Origin.x + canvasPoint.x * Scale, Origin.y - canvasPoint.y * Scale}; }
    };

    // Lays out every active canvas top-down in one pass: each rectangle is worked out once from
    // its parent's, instead of walking up the hierarchy for every element. World-space canvases
    // (floating panels over units) are placed where the main camera sees them, facing the screen,
    // far ones first, and draw under the screen-space ones.
    class UiLayout
    {
    public:
        void Build(World& world);
        const std::vector<UiLayoutEntry>& Entries() const { return entries; }
        const UiLayoutEntry* Find(const GameObject* object) const;
        const UiCanvasMapping* MappingOf(const Canvas* canvas) const;

    private:
        struct Frame
        {
            Rect LocalArea;          // unscaled, in the parent's frame
            glm::vec2 Scale{1.0f};   // accumulated scale to canvas units
            glm::vec2 Offset{0.0f};  // accumulated offset to canvas units
            float Alpha = 1.0f;
            bool Blocks = true;
            bool Interactable = true;
        };
        // A root canvas placed on the screen for this frame.
        struct Placed
        {
            Canvas* Owner;
            UiCanvasMapping Mapping;
            float Depth;
        };
        void Walk(GameObject& object, const Frame& parent);

        // Reused from frame to frame: a layout allocates nothing once they have grown.
        std::vector<UiLayoutEntry> entries;
        std::vector<UiCanvasMapping> mappings;
        std::vector<Placed> worldPanels;
        std::vector<Placed> screenPanels;
        const Canvas* canvas = nullptr;
        UiCanvasMapping mapping;
    };
}
