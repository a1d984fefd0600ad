#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Engine
{
    class DigitPad;
    class Text;

    enum class InputContentType : int32_t
    {
        Standard = 0,
        IntegerNumber = 1,  // digits with an optional leading minus
        DigitsOnly = 2,     // digits alone (codes, PINs)
    };

    // A one-line text entry. A click focuses it; typed text goes in at the end, Backspace removes
    // the last character, Return (or a press elsewhere) ends the edit. Focused by a finger, it opens
    // its on-screen digit pad, as phones have no keys to type on.
    class InputField : public Selectable, public IPointerClickHandler
    {
    public:
        static constexpr const char* Caret = "|";
        static constexpr char MaskCharacter = '*';

        InputContentType ContentType = InputContentType::Standard;
        int CharacterLimit = 0;        // 0: no limit
        bool Password = false;         // shows a mask character per typed one
        float CaretBlinkRate = 0.85f;  // blinks per second, in real time; 0 keeps the caret on
        Event<const std::string&> OnValueChanged;
        Event<const std::string&> OnEndEdit;

        const std::string& GetText() const { return text; }
        void SetText(const std::string& value);
        bool IsFocused() const { return focused; }
        // withPad opens the digit pad (a touch focused the field).
        void Focus(bool withPad = false);
        void EndEdit();
        // Applies typed characters and editing keys (called every frame while focused).
        void Type(const std::string& utf8);
        void Backspace();
        // What the label shows: the text (or its mask) and, while focused, the blinking caret.
        const std::string& DisplayedText() const { return displayed; }
        bool CaretVisible() const { return caretOn; }
        DigitPad* Pad() const;
        // For fields built by code; a scene sets these as fields.
        void SetTextComponent(Text* label);
        void SetPlaceholder(Text* hint);
        void SetDigitPad(DigitPad* pad);
        // A press on this object (the field or a key of its pad) keeps the edit going.
        bool KeepsFocusFor(const GameObject* pressed) const;

        void OnPointerClick(const PointerEventData& data) override;
        void Start() override;
        void Update() override;
        void OnDisable() override;

        static void Reflect(TypeBuilder<InputField>& type);

    private:
        std::string Filter(const std::string& candidate) const;
        void Refresh();

        std::string text;
        Ref<Text> textComponent;
        Ref<Text> placeholder;
        Ref<DigitPad> digitPad;
        std::string displayed;
        bool focused = false;
        bool caretOn = false;
        double focusTime = 0.0;
    };
}
