#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine
{
    class RectTransform;

    // Something a canvas draws inside its RectTransform; it can catch pointer hits.
    class Graphic : public Component
    {
    public:
        Engine::Color Tint{1.0f, 1.0f, 1.0f, 1.0f};
        bool RaycastTarget = true;

        Engine::Color Color() const { return Tint; }
        void SetColor(Engine::Color value) { Tint = value; }
        RectTransform* Rect() const;
        // Whether a window-pixel point hits this graphic (within its rectangle, drawn).
        virtual bool HitTest(glm::vec2 windowPixels) const;

        template <class T>
        static void ReflectGraphic(TypeBuilder<T>& type)
        {
            type.Field("color", &Graphic::Tint).Field("raycastTarget", &Graphic::RaycastTarget);
        }
    };
}
