#pragma once

#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class Font;

    enum class TextAlignment : int32_t
    {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    };

    // One positioned piece of laid-out text in canvas units: a glyph or an inline sprite.
    struct TextQuad
    {
        Rect Area;
        uint32_t Codepoint = 0;  // 0 for an inline sprite
        int SpriteIndex = -1;    // <sprite=N>
        Color Tint;
    };

    // Lays out UTF-8 text with light rich text (<color=#RRGGBB>, </color>, <b>, </b>, <size=N>,
    // </size>, <sprite=N>) into a rectangle, wrapping at spaces and CJK characters. An instance
    // keeps its working buffers, so laying out again allocates nothing once they have grown.
    class TextLayout
    {
    public:
        static std::vector<uint32_t> DecodeUtf8(const std::string& text);
        static std::vector<TextQuad> Layout(Font& font, const std::string& text, float fontSize, const Rect& area, TextAlignment alignment,
                                            Color color, bool richText, bool wrap);
        // Text with the rich-text tags removed (<sprite> becomes nothing).
        static std::string StripTags(const std::string& text);

        // Into a reused buffer, with this instance's working buffers.
        void LayoutInto(std::vector<TextQuad>& quads, Font& font, const std::string& text, float fontSize, const Rect& area,
                        TextAlignment alignment, Color color, bool richText, bool wrap);

    private:
        struct Piece
        {
            uint32_t Codepoint;
            int Sprite;
            float Size;
            Color Tint;
            float Advance;
        };
        std::vector<Piece> pieces;       // in order, line breaks left out
        std::vector<size_t> lineStarts;  // index of each line's first piece
        std::vector<float> lineWidths;
        std::vector<Color> colours;  // open <color> tags
        std::vector<float> sizes;    // open <size> tags
    };
}
