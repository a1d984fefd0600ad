#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Engine
{
    enum class InputContentType : int32_t
    {
        Standard = 0,
        IntegerNumber = 1,
    };

    // A one-line text entry. A click focuses it; typed text goes in, Backspace removes the last
    // character, Return (or a click elsewhere) ends the edit.
    class InputField : public Selectable, public IPointerClickHandler
    {
    public:
        InputContentType ContentType = InputContentType::Standard;
        int CharacterLimit = 0;  // 0: no limit
        Event<const std::string&> OnValueChanged;
        Event<const std::string&> OnEndEdit;

        const std::string& GetText() const { return text; }
        void SetText(const std::string& value);
        bool IsFocused() const { return focused; }
        void Focus();
        void EndEdit();
        // Applies typed characters and editing keys (called every frame while focused).
        void Type(const std::string& utf8);
        void Backspace();

        void OnPointerClick(const PointerEventData& data) override;
        void Update() override;
        void OnDisable() override;

        static void Reflect(TypeBuilder<InputField>& type)
        {
            ReflectSelectable(type);
            type.Field("text", &InputField::text)
                .Field("contentType", &InputField::ContentType)
                .Field("characterLimit", &InputField::CharacterLimit);
        }

    private:
        std::string Filter(const std::string& candidate) const;
        std::string text;
        bool focused = false;
    };
}
