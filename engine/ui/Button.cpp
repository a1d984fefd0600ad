/*
 * Turns a click, real or scripted, into OnClick while interactable.
 */
#include "engine/ui/Button.h"

namespace Engine
{
    void Button::OnPointerClick(const PointerEventData&) { Press(); }

    void Button::Press()
    {
        if (IsInteractable())
            OnClick.Invoke();
    }
}
