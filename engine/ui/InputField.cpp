#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/DigitPad.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace Engine
{
    void InputField::Reflect(TypeBuilder<InputField>& type)
    {
        ReflectSelectable(type);
        type.Field("text", &InputField::text)
            .Field("contentType", &InputField::ContentType)
            .Field("characterLimit", &InputField::CharacterLimit)
            .Field("password", &InputField::Password)
            .Field("caretBlinkRate", &InputField::CaretBlinkRate)
            .Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("digitPad", &InputField::digitPad);
    }

    std::string InputField::Filter(const std::string& candidate) const
    {
        std::string result;
        size_t characters = 0;
        for (uint32_t c : TextLayout::DecodeUtf8(candidate))
        {
            if (c < 0x20)
                continue;
            bool digit = c >= '0' && c <= '9';
            if (ContentType == InputContentType::IntegerNumber && !(digit || (c == '-' && result.empty())))
                continue;
            if (ContentType == InputContentType::DigitsOnly && !digit)
                continue;
            if (CharacterLimit > 0 && characters >= static_cast<size_t>(CharacterLimit))
                break;
            // Re-encode the accepted character.
            if (c < 0x80)
                result += static_cast<char>(c);
            else if (c < 0x800)
                result += static_cast<char>(0xC0 | (c >> 6)), result += static_cast<char>(0x80 | (c & 0x3F));
            else if (c < 0x10000)
                result += static_cast<char>(0xE0 | (c >> 12)), result += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    result += static_cast<char>(0x80 | (c & 0x3F));
            else
                result += static_cast<char>(0xF0 | (c >> 18)), result += static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    result += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), result += static_cast<char>(0x80 | (c & 0x3F));
            ++characters;
        }
        return result;
    }

    void InputField::SetText(const std::string& value)
    {
        std::string filtered = Filter(value);
        if (filtered == text)
            return;
        text = filtered;
        Refresh();
        OnValueChanged.Invoke(text);
    }

    DigitPad* InputField::Pad() const { return digitPad.Get(); }

    void InputField::SetTextComponent(Text* label)
    {
        textComponent = label;
        displayed.clear();
        if (label != nullptr)
            label->SetText("");
        Refresh();
    }

    void InputField::SetPlaceholder(Text* hint)
    {
        placeholder = hint;
        Refresh();
    }

    void InputField::SetDigitPad(DigitPad* pad) { digitPad = pad; }

    bool InputField::KeepsFocusFor(const GameObject* pressed) const
    {
        if (pressed == nullptr)
            return false;
        if (pressed == &GetGameObject())
            return true;
        DigitPad* pad = digitPad.Get();
        if (pad == nullptr)
            return false;
        for (const Transform* at = &pressed->GetTransform(); at != nullptr; at = at->Parent())
            if (&at->GetGameObject() == &pad->GetGameObject())
                return true;
        return false;
    }

    void InputField::Focus(bool withPad)
    {
        if (!IsInteractable())
            return;
        if (!focused)
        {
            focusTime = GetWorld().GetTime().UnscaledTimeSinceStart();
            caretOn = true;
        }
        focused = true;
        if (withPad)
            if (DigitPad* pad = digitPad.Get())
                pad->Open(this);
        Refresh();
    }

    void InputField::EndEdit()
    {
        if (!focused)
            return;
        focused = false;
        caretOn = false;
        if (DigitPad* pad = digitPad.Get(); pad != nullptr && pad->Target() == this)
            pad->Close();
        Refresh();
        OnEndEdit.Invoke(text);
    }

    void InputField::Type(const std::string& utf8)
    {
        if (!focused || utf8.empty())
            return;
        // The joined string is filtered as a whole, so the limit and the minus rule take the
        // existing text into account.
        SetText(text + utf8);
    }

    void InputField::Backspace()
    {
        if (!focused || text.empty())
            return;
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.erase(cut);
        Refresh();
        OnValueChanged.Invoke(text);
    }

    void InputField::Refresh()
    {
        std::string shown;
        if (Password)
            shown.assign(TextLayout::DecodeUtf8(text).size(), MaskCharacter);
        else
            shown = text;
        if (focused && caretOn)
            shown += Caret;
        if (shown != displayed)
        {
            displayed = std::move(shown);
            if (Text* label = textComponent.Get())
                label->SetText(displayed);
        }
        if (Text* hint = placeholder.Get())
        {
            bool show = text.empty() && !focused;
            if (hint->GetGameObject().ActiveSelf() != show)
                hint->GetGameObject().SetActive(show);
        }
    }

    void InputField::OnPointerClick(const PointerEventData& data)
    {
        // Pointer 0 is the mouse; fingers come with ids from 1 up.
        Focus(data.PointerId != 0);
    }

    void InputField::Start()
    {
        text = Filter(text);
        Refresh();
    }

    void InputField::Update()
    {
        if (!focused)
            return;
        // The caret blinks in real time, so it still blinks in a paused game.
        double since = GetWorld().GetTime().UnscaledTimeSinceStart() - focusTime;
        bool caret = CaretBlinkRate <= 0.0f || std::fmod(since * CaretBlinkRate, 1.0) < 0.5;
        if (caret != caretOn)
        {
            caretOn = caret;
            Refresh();
        }
        Input* input = GetWorld().GetService<Input>();
        if (input == nullptr)
            return;
        Type(input->TypedText());
        if (input->GetKeyDown("Backspace"))
            Backspace();
        if (input->GetKeyDown("Return"))
            EndEdit();
    }

    void InputField::OnDisable() { EndEdit(); }
}
