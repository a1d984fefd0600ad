#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine
{
    // A control that can be switched off; off (or under a non-interactable canvas group) it ignores input.
    class Selectable : public Component
    {
    public:
        bool Interactable = true;
        bool IsInteractable() const;

        template <class T>
        static void ReflectSelectable(TypeBuilder<T>& type)
        {
            type.Field("interactable", &Selectable::Interactable);
        }
    };
}
