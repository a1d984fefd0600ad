/*
 * Lets a control take input only if its own switch, active state and canvas groups all allow it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine
{
    bool Selectable::IsInteractable() const
    {
        return Interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(GetGameObject());
    }
}
