#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class Font;

    // A text label laid out inside its rectangle with the run's font.
    class Text : public Graphic
    {
    public:
        std::string Value;
        float FontSize = 48.0f;
        TextAlignment Alignment = TextAlignment::Center;
        bool RichText = true;
        bool Wrap = true;

        const std::string& GetText() const { return Value; }
        // Copied into the kept string: the same text again, or one no longer than before, allocates nothing.
        void SetText(std::string_view value)
        {
            if (Value != value)
                Value.assign(value);
        }
        // Quads in canvas units for the current text and rectangle.
        std::vector<TextQuad> BuildQuads() const;
        static Font* DefaultFont();
        // The quads for this text at fontSize in area, laid out again only when the string, size,
        // font, rectangle or style changed since the last call.
        const std::vector<TextQuad>& LaidOut(Font& font, float fontSize, const Engine::Rect& area, TextLayout& layout) const;

        static void Reflect(TypeBuilder<Text>& type)
        {
            ReflectGraphic(type);
            type.Field("text", &Text::Value)
                .Field("fontSize", &Text::FontSize)
                .Field("alignment", &Text::Alignment)
                .Field("richText", &Text::RichText)
                .Field("wrap", &Text::Wrap);
        }

    private:
        // What the kept quads were laid out from.
        struct LaidOutKey
        {
            const Font* FontUsed = nullptr;
            float Size = 0.0f;
            Engine::Rect Area;
            TextAlignment Alignment = TextAlignment::Center;
            Engine::Color Tint;
            bool RichText = true;
            bool Wrap = true;
            bool operator==(const LaidOutKey&) const = default;
        };
        mutable LaidOutKey laidKey;
        mutable std::string laidValue;
        mutable std::vector<TextQuad> laidQuads;
        mutable bool laidOut = false;
    };
}
