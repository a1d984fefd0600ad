/*
 * Turns characters into bitmaps in one shared atlas as they are first asked for. Load opens the
 * face, fixes the pixel size and resets the caches; GetGlyph then answers from the glyph map, from
 * the record of failures, or by rendering and packing. The atlas fills in horizontal shelves, and
 * its space is reclaimed only by the next Load.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

namespace Engine
{
    struct Font::Face
    {
        FT_Library Library = nullptr;
        FT_Face Handle = nullptr;
        // The face must be released before the library that owns it. Either handle may still be
        // null when Load stopped half way.
        ~Face()
        {
            if (Handle != nullptr)
                FT_Done_Face(Handle);
            if (Library != nullptr)
                FT_Done_FreeType(Library);
        }
    };

    Font::Font() = default;
    Font::~Font() = default;

    std::string Font::DefaultFontPath()
    {
        for (const char* candidate : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        {
            std::error_code ignored;
            if (std::filesystem::exists(candidate, ignored))
                return candidate;
        }
        // With neither file present the preferred path is still returned, so the error from Load
        // names it.
        return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    }

    bool Font::Load(const std::string& path, int faceIndex, int size, std::string* error)
    {
        // Built aside and moved in only on success, so a failed Load leaves the previous font in
        // place and the half-made Face cleans up after itself.
        auto loaded = std::make_unique<Face>();
        if (FT_Init_FreeType(&loaded->Library) != 0)
        {
            if (error)
                *error = "cannot start FreeType";
            return false;
        }
        if (FT_New_Face(loaded->Library, path.c_str(), faceIndex, &loaded->Handle) != 0)
        {
            if (error)
                *error = "font " + path + ": cannot be read as a font (face " + std::to_string(faceIndex) + ")";
            return false;
        }
        pixelSize = size < 4 ? 4 : size;
        FT_Set_Pixel_Sizes(loaded->Handle, 0, static_cast<FT_UInt>(pixelSize));
        face = std::move(loaded);
        // FreeType gives these metrics in 64ths of a pixel: 3584 means 56 pixels.
        lineHeight = static_cast<float>(face->Handle->size->metrics.height) / 64.0f;
        ascender = static_cast<float>(face->Handle->size->metrics.ascender) / 64.0f;
        glyphs.clear();
        missing.clear();
        atlas.assign(static_cast<size_t>(AtlasSize) * AtlasSize, 0);
        // One opaque texel at (0,0) lets solid quads share the text texture.
        atlas[0] = 255;
        shelfCursor = {1, 1};
        shelfHeight = 0;
        ++atlasVersion;
        return true;
    }

    bool Font::IsLoaded() const { return face != nullptr; }

    bool Font::HasGlyph(uint32_t codepoint) { return face != nullptr && FT_Get_Char_Index(face->Handle, codepoint) != 0; }

    const Glyph* Font::GetGlyph(uint32_t codepoint)
    {
        if (auto found = glyphs.find(codepoint); found != glyphs.end())
            return &found->second;
        if (face == nullptr || missing.contains(codepoint))
            return nullptr;
        FT_UInt index = FT_Get_Char_Index(face->Handle, codepoint);
        if (index == 0 || FT_Load_Glyph(face->Handle, index, FT_LOAD_RENDER) != 0)
        {
            // Remembered so that later requests skip FreeType.
            missing[codepoint] = true;
            return nullptr;
        }
        FT_GlyphSlot slot = face->Handle->glyph;
        Glyph glyph;
        glyph.Size = {static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)};
        glyph.Bearing = {slot->bitmap_left, slot->bitmap_top};
        glyph.Advance = static_cast<float>(slot->advance.x) / 64.0f;
        // A space has no bitmap but still needs its advance, so it skips the packing and is stored
        // all the same.
        if (!glyph.Empty())
        {
            // Shelf packing with a one-texel gutter.
            if (shelfCursor.x + glyph.Size.x + 1 >= AtlasSize)
            {
                // The next shelf starts below the tallest glyph of this one: from y 1 with height
                // 40 it moves to y 42.
                shelfCursor = {1, shelfCursor.y + shelfHeight + 1};
                shelfHeight = 0;
            }
            if (shelfCursor.y + glyph.Size.y + 1 >= AtlasSize)
            {
                missing[codepoint] = true;  // atlas full: drawn as nothing rather than overwriting
                return nullptr;
            }
            glyph.AtlasPosition = shelfCursor;
            // Rows of the source bitmap lie pitch bytes apart, which can differ from its width.
            for (int row = 0; row < glyph.Size.y; ++row)
                for (int column = 0; column < glyph.Size.x; ++column)
                    atlas[static_cast<size_t>(shelfCursor.y + row) * AtlasSize + static_cast<size_t>(shelfCursor.x + column)] =
                        slot->bitmap.buffer[row * slot->bitmap.pitch + column];
            shelfCursor.x += glyph.Size.x + 1;
            shelfHeight = std::max(shelfHeight, glyph.Size.y);
            ++atlasVersion;
        }
        // Growing the map does not move its elements, so a returned pointer holds until Load
        // clears the map.
        return &(glyphs[codepoint] = glyph);
    }
}
