/*
 * Edits a single line of text while the control has focus. A click or Focus() starts the edit if
 * the control is interactable, and Update then passes the frame's typed text and keys to Type,
 * Backspace and EndEdit. Typed and assigned text goes through Filter before it is stored, and
 * OnValueChanged fires after a change. EndEdit drops the focus and reports the final text once per
 * edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/TextLayout.h"

namespace Engine
{
    std::string InputField::Filter(const std::string& candidate) const
    {
        std::string result;
        size_t characters = 0;
        for (uint32_t c : TextLayout::DecodeUtf8(candidate))
        {
            if (c < 0x20)
                continue;
            // A minus sign passes only while nothing has been accepted yet: "-5" stays whole,
            // "1-2" becomes "12".
            if (ContentType == InputContentType::IntegerNumber && !((c >= '0' && c <= '9') || (c == '-' && result.empty())))
                continue;
            // The limit counts codepoints, not bytes, so a two-byte "é" uses one place.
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
        // Compared after filtering, so input that is rejected entirely, or typed past the limit,
        // raises no event.
        if (filtered == text)
            return;
        text = filtered;
        OnValueChanged.Invoke(text);
    }

    void InputField::Focus()
    {
        if (IsInteractable())
            focused = true;
    }

    void InputField::EndEdit()
    {
        if (!focused)
            return;
        // Cleared before the event, so a handler that calls EndEdit again returns at once.
        focused = false;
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
        // Steps back over UTF-8 continuation bytes to the lead byte. For "é" (0xC3 0xA9) cut goes
        // from 1 to 0 and both bytes are erased.
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.erase(cut);
        OnValueChanged.Invoke(text);
    }

    void InputField::OnPointerClick(const PointerEventData&) { Focus(); }

    void InputField::Update()
    {
        if (!focused)
            return;
        Input* input = GetWorld().GetService<Input>();
        if (input == nullptr)
            return;
        // Text goes in before the keys are handled, so characters typed in the same frame as
        // Return are part of what OnEndEdit reports.
        Type(input->TypedText());
        if (input->GetKeyDown("Backspace"))
            Backspace();
        if (input->GetKeyDown("Return"))
            EndEdit();
    }

    void InputField::OnDisable() { EndEdit(); }
}
