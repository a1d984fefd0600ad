#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

namespace Engine
{
    class Canvas;

    // An axis-aligned rectangle in canvas units: x right, y up, origin at the bottom-left.
    struct Rect
    {
        glm::vec2 Min{0.0f};
        glm::vec2 Max{0.0f};
        glm::vec2 Size() const { return Max - Min; }
        glm::vec2 Center() const { return (Min + Max) * 0.5f; }
        bool Contains(glm::vec2 point) const { return point.x >= Min.x && point.x <= Max.x && point.y >= Min.y && point.y <= Max.y; }
        bool operator==(const Rect&) const = default;
    };

    // Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent),
    // a pivot (fraction of itself), a position of the pivot relative to the anchors, and a size
    // added to the anchors' span. The object's Transform scale scales it around the pivot.
    class RectTransform : public Component
    {
    public:
        glm::vec2 AnchorMin{0.5f, 0.5f};
        glm::vec2 AnchorMax{0.5f, 0.5f};
        glm::vec2 Pivot{0.5f, 0.5f};
        glm::vec2 AnchoredPosition{0.0f};
        glm::vec2 SizeDelta{100.0f, 100.0f};

        // The rectangle in canvas units (before this element's own scale).
        Rect LocalRect() const;
        // The rectangle in canvas units with this element's and its parents' scales applied.
        Rect CanvasRect() const;
        // The rectangle in window pixels (y down is converted: Min is the bottom-left on screen).
        Rect ScreenRect() const;
        Canvas* GetCanvas() const;
        RectTransform* ParentRect() const;
        // Sets anchors to stretch over the whole parent with zero offsets.
        void Stretch();

        static void Reflect(TypeBuilder<RectTransform>& type)
        {
            type.Field("anchorMin", &RectTransform::AnchorMin)
                .Field("anchorMax", &RectTransform::AnchorMax)
                .Field("pivot", &RectTransform::Pivot)
                .Field("anchoredPosition", &RectTransform::AnchoredPosition)
                .Field("sizeDelta", &RectTransform::SizeDelta);
        }
    };
}
