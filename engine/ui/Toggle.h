/*
 * Declares a selectable on/off control whose clicks go through the same SetIsOn that code calls,
 * so both raise the same event.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace Engine
{
    class Toggle : public Selectable, public IPointerClickHandler
    {
    public:
        Event<bool> OnValueChanged;
        bool IsOn() const { return isOn; }
        // Raises OnValueChanged only when the value changes (unless silently).
        void SetIsOn(bool value, bool notify = true);
        void OnPointerClick(const PointerEventData& data) override;

        static void Reflect(TypeBuilder<Toggle>& type)
        {
            ReflectSelectable(type);
            // Registers the member itself, not SetIsOn.
            type.Field("isOn", &Toggle::isOn);
        }

    private:
        bool isOn = false;
    };
}
