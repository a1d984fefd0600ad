#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace Engine
{
    class Button : public Selectable, public IPointerClickHandler
    {
    public:
        Event<> OnClick;
        // A click on the button while it is switched off, so it can say why nothing happened.
        Event<> OnBlockedClick;
        void OnPointerClick(const PointerEventData& data) override;
        // Presses the button as a click would (tests, scripted tutorials).
        void Press();

        static void Reflect(TypeBuilder<Button>& type) { ReflectSelectable(type); }
    };
}
