#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>

namespace Engine
{
    class InputField;

    // The on-screen number keys a text field opens when a finger focuses it. Its keys are
    // DigitPadKey objects below it; the pad types into the field that opened it.
    class DigitPad : public Component
    {
    public:
        void Open(InputField* field);
        void Close();
        InputField* Target() const { return target.Get(); }
        // "0".."9" type a digit, "-" a minus, "backspace" removes one, "done" ends the edit.
        void Press(const std::string& key);

        static void Reflect(TypeBuilder<DigitPad>&) {}

    private:
        Ref<InputField> target;
    };
}
