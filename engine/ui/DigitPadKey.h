#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/PointerHandlers.h"

#include <string>

namespace Engine
{
    // One key of a DigitPad: a click hands its key to the nearest pad above it.
    class DigitPadKey : public Component, public IPointerClickHandler
    {
    public:
        std::string Key;

        void OnPointerClick(const PointerEventData& data) override;

        static void Reflect(TypeBuilder<DigitPadKey>& type) { type.Field("key", &DigitPadKey::Key); }
    };
}
