/*
 * Flips a stored bool on click while interactable; listeners hear of it after the new value is
 * stored.
 */
#include "engine/ui/Toggle.h"

namespace Engine
{
    void Toggle::SetIsOn(bool value, bool notify)
    {
        if (value == isOn)
            return;
        isOn = value;
        if (notify)
            OnValueChanged.Invoke(isOn);
    }

    void Toggle::OnPointerClick(const PointerEventData&)
    {
        if (IsInteractable())
            SetIsOn(!isOn);
    }
}
