#include "engine/ui/DigitPad.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

namespace Engine
{
    void DigitPad::Open(InputField* field)
    {
        target = field;
        GetGameObject().SetActive(true);
    }

    void DigitPad::Close()
    {
        target = nullptr;
        GetGameObject().SetActive(false);
    }

    void DigitPad::Press(const std::string& key)
    {
        InputField* field = target.Get();
        if (field == nullptr || !field->IsFocused())
            return;
        if (key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || key[0] == '-'))
            field->Type(key);  // the field's content type decides whether a minus goes in
        else if (key == "backspace")
            field->Backspace();
        else if (key == "done")
            field->EndEdit();
    }
}
