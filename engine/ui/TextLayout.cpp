#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        bool IsWide(uint32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

        struct Piece
        {
            uint32_t Codepoint;
            int Sprite;
            float Size;
            Color Tint;
            float Advance;
        };

        bool ParseColor(const std::string& value, Color& out)
        {
            if ((value.size() != 7 && value.size() != 9) || value[0] != '#')
                return false;
            try
            {
                auto channel = [&](size_t at) { return static_cast<float>(std::stoi(value.substr(at, 2), nullptr, 16)) / 255.0f; };
                out = Color(channel(1), channel(3), channel(5), value.size() == 9 ? channel(7) : 1.0f);
                return true;
            }
            catch (...)
            {
                return false;
            }
        }
    }

    std::vector<uint32_t> TextLayout::DecodeUtf8(const std::string& text)
    {
        std::vector<uint32_t> result;
        for (size_t i = 0; i < text.size();)
        {
            unsigned char c = static_cast<unsigned char>(text[i]);
            uint32_t codepoint = 0xFFFD;
            size_t length = 1;
            if (c < 0x80)
                codepoint = c;
            else if ((c >> 5) == 0x6 && i + 1 < text.size())
                codepoint = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu), length = 2;
            else if ((c >> 4) == 0xE && i + 2 < text.size())
                codepoint = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu),
                length = 3;
            else if ((c >> 3) == 0x1E && i + 3 < text.size())
                codepoint = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                            ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(text[i + 3]) & 0x3Fu),
                length = 4;
            result.push_back(codepoint);
            i += length;
        }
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
                std::string tag = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
                bool known = tag.rfind("color", 0) == 0 || tag == "/color" || tag == "b" || tag == "/b" || tag.rfind("size", 0) == 0 ||
                             tag == "/size" || tag.rfind("sprite", 0) == 0;
                if (known)
                {
                    i = close;
                    continue;
                }
            }
            out += text[i];
        }
        return out;
    }

    std::vector<TextQuad> TextLayout::Layout(Font& font, const std::string& text, float fontSize, const Rect& area,
                                             TextAlignment alignment, Color color, bool richText, bool wrap)
    {
        std::vector<TextQuad> quads;
        LayoutInto(quads, font, text, fontSize, area, alignment, color, richText, wrap);
        return quads;
    }

    void TextLayout::LayoutInto(std::vector<TextQuad>& quads, Font& font, const std::string& text, float fontSize, const Rect& area,
                                TextAlignment alignment, Color color, bool richText, bool wrap)
    {
        quads.clear();
        if (!font.IsLoaded() || fontSize <= 0.0f)
            return;
        const float unit = fontSize / static_cast<float>(font.PixelSize());

        // Split into pieces with their style.
        std::vector<Piece> pieces;
        std::vector<Color> colours{color};
        std::vector<float> sizes{fontSize};
        for (size_t i = 0; i < text.size();)
        {
            if (richText && text[i] == '<')
            {
                size_t close = text.find('>', i);
                if (close != std::string::npos)
                {
                    std::string tag = text.substr(i + 1, close - i - 1);
                    bool handled = true;
                    Color parsed;
                    if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), parsed))
                        colours.push_back(parsed);
                    else if (tag == "/color" && colours.size() > 1)
                        colours.pop_back();
                    else if (tag == "b" || tag == "/b")
                        ;  // one weight only: bold reads as regular
                    else if (tag.rfind("size=", 0) == 0)
                        sizes.push_back(std::max(1.0f, std::strtof(tag.c_str() + 5, nullptr)));
                    else if (tag == "/size" && sizes.size() > 1)
                        sizes.pop_back();
                    else if (tag.rfind("sprite=", 0) == 0)
                        pieces.push_back(Piece{0, std::atoi(tag.c_str() + 7), sizes.back(), colours.back(), sizes.back() * 1.1f});
                    else
                        handled = false;
                    if (handled)
                    {
                        i = close + 1;
                        continue;
                    }
                }
            }
            size_t start = i;
            unsigned char c = static_cast<unsigned char>(text[i]);
            size_t length = c < 0x80 ? 1 : ((c >> 5) == 0x6 ? 2 : ((c >> 4) == 0xE ? 3 : 4));
            i += length;
            auto decoded = DecodeUtf8(text.substr(start, length));
            uint32_t codepoint = decoded.empty() ? 0xFFFD : decoded[0];
            float size = sizes.back();
            float advance = 0.0f;
            if (codepoint != '\n')
                if (const Glyph* glyph = font.GetGlyph(codepoint))
                    advance = glyph->Advance * size / static_cast<float>(font.PixelSize());
            pieces.push_back(Piece{codepoint, -1, size, colours.back(), advance});
        }

        // Break into lines.
        const float width = area.Size().x;
        std::vector<std::vector<Piece>> lines(1);
        std::vector<float> lineWidths(1, 0.0f);
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            const Piece& piece = pieces[i];
            if (piece.Codepoint == '\n')
            {
                lines.emplace_back();
                lineWidths.push_back(0.0f);
                continue;
            }
            if (wrap && lineWidths.back() + piece.Advance > width && !lines.back().empty() && piece.Codepoint != ' ')
            {
                // Move the unfinished western word down with it; CJK breaks anywhere.
                std::vector<Piece> carried;
                auto& line = lines.back();
                if (!IsWide(piece.Codepoint) && piece.Sprite < 0)
                {
                    size_t cut = line.size();
                    while (cut > 0 && line[cut - 1].Codepoint != ' ' && !IsWide(line[cut - 1].Codepoint) && line[cut - 1].Sprite < 0)
                        --cut;
                    if (cut > 0)
                    {
                        carried.assign(line.begin() + static_cast<long>(cut), line.end());
                        line.erase(line.begin() + static_cast<long>(cut), line.end());
                    }
                }
                float kept = 0.0f;
                for (const auto& p : line)
                    kept += p.Advance;
                lineWidths.back() = kept;
                lines.emplace_back(carried);
                float carriedWidth = 0.0f;
                for (const auto& p : carried)
                    carriedWidth += p.Advance;
                lineWidths.push_back(carriedWidth);
            }
            lines.back().push_back(piece);
            lineWidths.back() += piece.Advance;
        }

        const float lineHeight = font.LineHeight() * unit;
        const float blockHeight = lineHeight * static_cast<float>(lines.size());
        int column = static_cast<int>(alignment) % 3;
        int row = static_cast<int>(alignment) / 3;
        float top = row == 0 ? area.Max.y : (row == 1 ? area.Center().y + blockHeight * 0.5f : area.Min.y + blockHeight);
        for (size_t l = 0; l < lines.size(); ++l)
        {
            float lineWidth = lineWidths[l];
            float x = column == 0 ? area.Min.x : (column == 1 ? area.Center().x - lineWidth * 0.5f : area.Max.x - lineWidth);
            float baseline = top - static_cast<float>(l) * lineHeight - font.Ascender() * unit;
            for (const Piece& piece : lines[l])
            {
                float scale = piece.Size / static_cast<float>(font.PixelSize());
                if (piece.Sprite >= 0)
                {
                    float s = piece.Size;
                    quads.push_back(TextQuad{Rect{{x + s * 0.05f, baseline - s * 0.15f}, {x + s * 1.05f, baseline + s * 0.85f}}, 0,
                                             piece.Sprite, Color(1, 1, 1, piece.Tint.a)});
                }
                else if (const Glyph* glyph = font.GetGlyph(piece.Codepoint); glyph != nullptr && !glyph->Empty())
                {
                    glm::vec2 topLeft(x + static_cast<float>(glyph->Bearing.x) * scale, baseline + static_cast<float>(glyph->Bearing.y) * scale);
                    glm::vec2 size = glm::vec2(glyph->Size) * scale;
                    quads.push_back(TextQuad{Rect{{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}}, piece.Codepoint, -1,
                                             piece.Tint});
                }
                x += piece.Advance;
            }
        }
    }
}
