#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine
{
    void Button::OnPointerClick(const PointerEventData&)
    {
        if (!Interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(GetGameObject()))
        {
            OnBlockedClick.Invoke();
            return;
        }
        Press();
    }

    void Button::Press()
    {
        if (IsInteractable())
            OnClick.Invoke();
    }
}
