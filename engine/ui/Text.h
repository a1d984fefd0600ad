#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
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
        void SetText(std::string value) { Value = std::move(value); }
        // Quads in canvas units for the current text and rectangle.
        std::vector<TextQuad> BuildQuads() const;
        static Font* DefaultFont();

        static void Reflect(TypeBuilder<Text>& type)
        {
            ReflectGraphic(type);
            type.Field("text", &Text::Value)
                .Field("fontSize", &Text::FontSize)
                .Field("alignment", &Text::Alignment)
                .Field("richText", &Text::RichText)
                .Field("wrap", &Text::Wrap);
        }
    };
}
