/*
 * Computes where a UI element lies, in three stages that build on each other. LocalRect resolves
 * anchors, pivot and offsets by recursing up the parents to the canvas, CanvasRect applies the
 * scales of the element and its ancestors, and ScreenRect converts the result to window pixels.
 * Nothing is cached, so each call walks the hierarchy again and sees the current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine
{
    RectTransform* RectTransform::ParentRect() const
    {
        Transform* parent = GetTransform().Parent();
        return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    }

    Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

    Rect RectTransform::LocalRect() const
    {
        // Stays an empty rectangle at the origin when there is neither a parent rectangle nor a
        // canvas.
        Rect parentRect;
        if (RectTransform* parent = ParentRect())
            parentRect = parent->LocalRect();
        else if (Canvas* canvas = GetCanvas())
            parentRect = Rect{glm::vec2(0.0f), canvas->Size()};
        glm::vec2 lower = parentRect.Min + parentRect.Size() * AnchorMin;
        glm::vec2 upper = parentRect.Min + parentRect.Size() * AnchorMax;
        // SizeDelta adds to the anchors' span. In a parent 800 wide with both anchors and the
        // pivot at 0.5, SizeDelta 100 and position 20 give a span of 0, a size of 100, a pivot
        // point at 420 and a rectangle from 370 to 470.
        glm::vec2 size = (upper - lower) + SizeDelta;
        glm::vec2 pivotPoint = lower + (upper - lower) * Pivot + AnchoredPosition;
        Rect rect;
        rect.Min = pivotPoint - size * Pivot;
        rect.Max = rect.Min + size;
        return rect;
    }

    Rect RectTransform::CanvasRect() const
    {
        Rect rect = LocalRect();
        // Each element's scale (its own and its ancestors') acts around that element's pivot.
        for (const RectTransform* node = this; node != nullptr; node = node->ParentRect())
        {
            Rect own = node == this ? rect : node->LocalRect();
            // Pivots come from unscaled layout rectangles, so the loop must run from the element
            // outwards: each ancestor's scale then also moves what was already scaled inside it.
            glm::vec2 pivot = node == this ? LocalRect().Min + LocalRect().Size() * Pivot : own.Min + own.Size() * node->Pivot;
            glm::vec3 scale = node->GetTransform().LocalScale();
            glm::vec2 s(scale.x, scale.y);
            rect.Min = pivot + (rect.Min - pivot) * s;
            rect.Max = pivot + (rect.Max - pivot) * s;
        }
        // A negative scale mirrors the rectangle and swaps its edges; Contains and Size need Min
        // below Max.
        if (rect.Min.x > rect.Max.x)
            std::swap(rect.Min.x, rect.Max.x);
        if (rect.Min.y > rect.Max.y)
            std::swap(rect.Min.y, rect.Max.y);
        return rect;
    }

    Rect RectTransform::ScreenRect() const
    {
        Rect rect = CanvasRect();
        Canvas* canvas = GetCanvas();
        // Without a canvas the result stays in canvas units.
        if (canvas == nullptr)
            return rect;
        // The conversion can flip an axis, so the corners are sorted again per component.
        glm::vec2 a = canvas->CanvasToScreen(rect.Min);
        glm::vec2 b = canvas->CanvasToScreen(rect.Max);
        return Rect{glm::min(a, b), glm::max(a, b)};
    }

    void RectTransform::Stretch()
    {
        // With zero offsets the pivot cancels out of LocalRect, so it is left alone; it still sets
        // the centre of scaling.
        AnchorMin = glm::vec2(0.0f);
        AnchorMax = glm::vec2(1.0f);
        AnchoredPosition = glm::vec2(0.0f);
        SizeDelta = glm::vec2(0.0f);
    }
}
