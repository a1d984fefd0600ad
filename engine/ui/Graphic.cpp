/*
 * Finds a graphic's rectangle on its own object and tests window points against it; without a
 * RectTransform nothing hits.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    RectTransform* Graphic::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

    bool Graphic::HitTest(glm::vec2 windowPixels) const
    {
        RectTransform* rect = Rect();
        return rect != nullptr && rect->ScreenRect().Contains(windowPixels);
    }
}
