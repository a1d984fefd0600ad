#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
    // One rasterised glyph: its place in the atlas and its metrics, in pixels at the font's size.
    struct Glyph
    {
        glm::ivec2 AtlasPosition{0};
        glm::ivec2 Size{0};
        glm::ivec2 Bearing{0};  // from the pen position to the bitmap's top-left, y up
        float Advance = 0.0f;
        bool Empty() const { return Size.x == 0 || Size.y == 0; }
    };

    // A FreeType face rasterised at one pixel size into an 8-bit atlas on demand.
    class Font
    {
    public:
        static constexpr int AtlasSize = 1024;

        Font();
        ~Font();
        Font(const Font&) = delete;
        Font& operator=(const Font&) = delete;

        // False with a message naming the file when it cannot be read as a font.
        bool Load(const std::string& path, int faceIndex, int pixelSize, std::string* error);
        bool IsLoaded() const;
        int PixelSize() const { return pixelSize; }
        float LineHeight() const { return lineHeight; }
        float Ascender() const { return ascender; }

        // Rasterises on first use; null when the face has no such character.
        const Glyph* GetGlyph(uint32_t codepoint);
        bool HasGlyph(uint32_t codepoint);
        const std::vector<uint8_t>& Atlas() const { return atlas; }
        // Bumped whenever the atlas gains glyphs (a renderer re-uploads then).
        uint32_t AtlasVersion() const { return atlasVersion; }

        // The system's CJK font (fonts-wqy-microhei), falling back to DejaVu Sans.
        static std::string DefaultFontPath();

    private:
        struct Face;
        std::unique_ptr<Face> face;
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::unordered_map<uint32_t, bool> missing;
        std::vector<uint8_t> atlas;
        glm::ivec2 shelfCursor{1, 1};
        int shelfHeight = 0;
        int pixelSize = 32;
        float lineHeight = 32.0f;
        float ascender = 26.0f;
        uint32_t atlasVersion = 0;
    };
}
