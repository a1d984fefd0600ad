/*
 * Turns a UTF-8 string with optional rich-text tags into positioned quads for glyphs and inline
 * sprites. LayoutInto works in two passes: the first decodes text and tags into styled pieces and
 * breaks them into lines, the second aligns each line and emits its quads. Layout does the same
 * with a temporary object, whereas LayoutInto on a kept object can reuse its working buffers.
 * DecodeUtf8 and StripTags serve callers that need the characters without a layout.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace Engine
{
    namespace
    {
        // These ranges cover CJK ideographs, kana and full-width forms, where a line may break
        // beside any character. Hangul syllables (from 0xAC00) lie outside and wrap as whole
        // words.
        bool IsWide(uint32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

        int HexDigit(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        // Accepts #RRGGBB and #RRGGBBAA, and leaves out untouched on failure. "#FF8000" gives 1.0,
        // about 0.502 and 0.0, with alpha staying at 1.
        bool ParseColor(std::string_view value, Color& out)
        {
            if ((value.size() != 7 && value.size() != 9) || value[0] != '#')
                return false;
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (size_t at = 1, c = 0; at < value.size(); at += 2, ++c)
            {
                int high = HexDigit(value[at]);
                int low = HexDigit(value[at + 1]);
                if (high < 0 || low < 0)
                    return false;
                channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            out = Color(channels[0], channels[1], channels[2], channels[3]);
            return true;
        }

        bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

        // The codepoint at text[at] and its length in bytes (U+FFFD for a broken sequence).
        uint32_t DecodeAt(std::string_view text, size_t at, size_t& length)
        {
            unsigned char c = static_cast<unsigned char>(text[at]);
            auto next = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[at + k]) & 0x3Fu); };
            // A broken or cut-off sequence consumes one byte, so callers always move on. A string
            // ending in 0xE4 0xB8 yields two U+FFFD, one per byte.
            length = 1;
            if (c < 0x80)
                return c;
            if ((c >> 5) == 0x6 && at + 1 < text.size())
            {
                length = 2;
                // The lead byte gives the high bits and each following byte six more: 0xC3 0xA9
                // becomes (3 << 6) | 0x29 = 0xE9, "é".
                return ((c & 0x1Fu) << 6) | next(1);
            }
            if ((c >> 4) == 0xE && at + 2 < text.size())
            {
                length = 3;
                return ((c & 0x0Fu) << 12) | (next(1) << 6) | next(2);
            }
            if ((c >> 3) == 0x1E && at + 3 < text.size())
            {
                length = 4;
                return ((c & 0x07u) << 18) | (next(1) << 12) | (next(2) << 6) | next(3);
            }
            return 0xFFFD;
        }
    }

    std::vector<uint32_t> TextLayout::DecodeUtf8(const std::string& text)
    {
        std::vector<uint32_t> result;
        for (size_t i = 0, length = 1; i < text.size(); i += length)
            result.push_back(DecodeAt(text, i, length));
        return result;
    }

    std::string TextLayout::StripTags(const std::string& text)
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '<')
            {
                size_t close = text.find('>', i);
                // Without a closing '>' the tag is empty and so not known, which keeps i from
                // being set to npos below.
                std::string tag = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
                // Color, size and sprite match by prefix, whatever value follows; unknown tags
                // stay in the output.
                bool known = tag.rfind("color", 0) == 0 || tag == "/color" || tag == "b" || tag == "/b" || tag.rfind("size", 0) == 0 ||
                             tag == "/size" || tag.rfind("sprite", 0) == 0;
                if (known)
                {
                    // The loop's ++i then steps past the '>'.
                    i = close;
                    continue;
                }
            }
            out += text[i];
        }
        return out;
    }

    std::vector<TextQuad> TextLayout::Layout(Font& font, const std::string& text, float fontSize, const Rect& area, TextAlignment alignment,
                                             Color color, bool richText, bool wrap)
    {
        std::vector<TextQuad> quads;
        TextLayout layout;
        layout.LayoutInto(quads, font, text, fontSize, area, alignment, color, richText, wrap);
        return quads;
    }

    void TextLayout::LayoutInto(std::vector<TextQuad>& quads, Font& font, const std::string& text, float fontSize, const Rect& area,
                                TextAlignment alignment, Color color, bool richText, bool wrap)
    {
        quads.clear();
        if (!font.IsLoaded() || fontSize <= 0.0f)
            return;
        // Converts font pixels to canvas units at the base size. Line spacing and ascender use it,
        // so size tags change the glyphs but not the distance between lines.
        const float unit = fontSize / static_cast<float>(font.PixelSize());
        const std::string_view view(text);

        // Split into pieces with their style and break them into lines as they come: a line is
        // the run of pieces from its start to the next line's.
        pieces.clear();
        // Even empty text has one line. lineStarts and lineWidths grow together, one entry per
        // line.
        lineStarts.assign(1, 0);
        lineWidths.assign(1, 0.0f);
        // The bottom entry of each style stack is the caller's own style; closing tags never pop
        // it, so back() is always valid.
        colours.assign(1, color);
        sizes.assign(1, fontSize);
        const float width = area.Size().x;
        auto place = [&](const Piece& piece)
        {
            const size_t lineBegin = lineStarts.back();
            const size_t lineEnd = pieces.size();
            // A line takes its first piece however wide it is, which avoids empty lines in a
            // narrow area. An overflowing space hangs on the line end instead of opening the next
            // line.
            if (wrap && lineWidths.back() + piece.Advance > width && lineEnd > lineBegin && piece.Codepoint != ' ')
            {
                // Move the unfinished western word down with it; CJK breaks anywhere.
                size_t cut = lineEnd;
                if (!IsWide(piece.Codepoint) && piece.Sprite < 0)
                {
                    // Walks back to just after the last space, wide character or sprite. For "ab
                    // cd" overflowing at "d", the cut lands on "c": "ab " stays and "c" moves down
                    // to be joined by "d".
                    while (cut > lineBegin && pieces[cut - 1].Codepoint != ' ' && !IsWide(pieces[cut - 1].Codepoint) &&
                           pieces[cut - 1].Sprite < 0)
                        --cut;
                    // With no break point in the line, the pieces so far stay and the current one
                    // opens the next line, so a long word splits at the edge.
                    if (cut == lineBegin)
                        cut = lineEnd;  // one word longer than the line: it stays
                }
                // The old line's width is split at the cut, so both totals stay right for later
                // wrapping and alignment. A trailing space stays in the kept width and therefore
                // shifts centred and right-aligned lines.
                float kept = 0.0f;
                for (size_t k = lineBegin; k < cut; ++k)
                    kept += pieces[k].Advance;
                float carried = 0.0f;
                for (size_t k = cut; k < lineEnd; ++k)
                    carried += pieces[k].Advance;
                lineWidths.back() = kept;
                // Pieces do not move in memory; the new line simply begins at an earlier index.
                lineStarts.push_back(cut);
                lineWidths.push_back(carried);
            }
            pieces.push_back(piece);
            lineWidths.back() += piece.Advance;
        };
        for (size_t i = 0; i < view.size();)
        {
            if (richText && view[i] == '<')
            {
                // A '<' that is never closed is laid out as an ordinary character.
                size_t close = view.find('>', i);
                if (close != std::string_view::npos)
                {
                    std::string_view tag = view.substr(i + 1, close - i - 1);
                    // Numbers are read in place: strtof and atoi stop at the closing '>'.
                    const char* number = text.c_str() + i + 1;
                    // An unreadable colour or a closing tag with nothing to close ends up
                    // unhandled. An unreadable size parses as 0 and is raised to 1.
                    bool handled = true;
                    Color parsed;
                    if (StartsWith(tag, "color=") && ParseColor(tag.substr(6), parsed))
                        colours.push_back(parsed);
                    else if (tag == "/color" && colours.size() > 1)
                        colours.pop_back();
                    else if (tag == "b" || tag == "/b")
                        ;  // one weight only: bold reads as regular
                    else if (StartsWith(tag, "size="))
                        sizes.push_back(std::max(1.0f, std::strtof(number + 5, nullptr)));
                    else if (tag == "/size" && sizes.size() > 1)
                        sizes.pop_back();
                    else if (StartsWith(tag, "sprite="))
                        place(Piece{0, std::atoi(number + 7), sizes.back(), colours.back(), sizes.back() * 1.1f});
                    else
                        handled = false;
                    // An unhandled tag falls through, so its '<' is drawn and the rest follows as
                    // plain text.
                    if (handled)
                    {
                        i = close + 1;
                        continue;
                    }
                }
            }
            size_t length = 1;
            const uint32_t codepoint = DecodeAt(view, i, length);
            i += length;
            // A newline makes no piece, only a new line; one at the end of the text still adds an
            // empty line to the block's height.
            if (codepoint == '\n')
            {
                lineStarts.push_back(pieces.size());
                lineWidths.push_back(0.0f);
                continue;
            }
            const float size = sizes.back();
            // A codepoint without a glyph keeps a zero advance and draws nothing.
            float advance = 0.0f;
            if (const Glyph* glyph = font.GetGlyph(codepoint))
                advance = glyph->Advance * size / static_cast<float>(font.PixelSize());
            place(Piece{codepoint, -1, size, colours.back(), advance});
        }

        const size_t lineCount = lineStarts.size();
        const float lineHeight = font.LineHeight() * unit;
        const float blockHeight = lineHeight * static_cast<float>(lineCount);
        // The alignment value encodes a 3 by 3 grid: 5 gives column 2 and row 1, which is
        // right-aligned and vertically centred.
        int column = static_cast<int>(alignment) % 3;
        int row = static_cast<int>(alignment) / 3;
        // The y axis points up, so top is the block's upper edge. Two lines of height 60 centred
        // on y 300 give 300 + 60 = 360. Text taller than the area runs past it; nothing is clipped
        // here.
        float top = row == 0 ? area.Max.y : (row == 1 ? area.Center().y + blockHeight * 0.5f : area.Min.y + blockHeight);
        for (size_t l = 0; l < lineCount; ++l)
        {
            float lineWidth = lineWidths[l];
            float x = column == 0 ? area.Min.x : (column == 1 ? area.Center().x - lineWidth * 0.5f : area.Max.x - lineWidth);
            // Each line sits one line height lower, and the ascender leads from the line's top to
            // its baseline.
            float baseline = top - static_cast<float>(l) * lineHeight - font.Ascender() * unit;
            // A line ends where the next begins; the last runs to the end of the pieces.
            const size_t end = l + 1 < lineCount ? lineStarts[l + 1] : pieces.size();
            for (size_t k = lineStarts[l]; k < end; ++k)
            {
                const Piece& piece = pieces[k];
                float scale = piece.Size / static_cast<float>(font.PixelSize());
                if (piece.Sprite >= 0)
                {
                    // At size 40 the sprite covers x + 2 to x + 42 within an advance of 44, and
                    // reaches from 6 below the baseline to 34 above it. It keeps its own colours
                    // and takes only the alpha from the text, so it fades along with it.
                    float s = piece.Size;
                    quads.push_back(TextQuad{Rect{{x + s * 0.05f, baseline - s * 0.15f}, {x + s * 1.05f, baseline + s * 0.85f}}, 0,
                                             piece.Sprite, Color(1, 1, 1, piece.Tint.a)});
                }
                else if (const Glyph* glyph = font.GetGlyph(piece.Codepoint); glyph != nullptr && !glyph->Empty())
                {
                    // Bearing.y leads up from the baseline to the glyph's top edge, so the quad
                    // extends downwards from there by the glyph's height.
                    glm::vec2 topLeft(x + static_cast<float>(glyph->Bearing.x) * scale,
                                      baseline + static_cast<float>(glyph->Bearing.y) * scale);
                    glm::vec2 size = glm::vec2(glyph->Size) * scale;
                    quads.push_back(
                        TextQuad{Rect{{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}}, piece.Codepoint, -1, piece.Tint});
                }
                // Advances even when no quad was emitted, which is how spaces take up room.
                x += piece.Advance;
            }
        }
    }
}
