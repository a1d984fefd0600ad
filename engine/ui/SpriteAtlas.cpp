/*
 * Packs named images into one RGBA pixel buffer, row by row, and looks them up by name. Add fills
 * a shelf from left to right and opens a new one below the tallest image when the width runs out.
 * The regions it records are what Find, InlineSprite and PixelAt use to reach the pixels.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>

namespace Engine
{
    SpriteAtlas::SpriteAtlas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool SpriteAtlas::Add(const std::string& name, glm::ivec2 size, const std::vector<uint8_t>& rgba)
    {
        // The byte count must match exactly, since the copy below reads size.y full rows.
        if (size.x <= 0 || size.y <= 0 || rgba.size() != static_cast<size_t>(size.x) * size.y * 4)
            return false;
        if (cursor.x + size.x > width)
        {
            // One pixel is left free between neighbours and between shelves. In a 512-wide atlas,
            // 64-pixel images start at 0, 65 and so on up to 390; the eighth would end at 519, so
            // it goes to (0, 65).
            cursor = {0, cursor.y + shelf + 1};
            shelf = 0;
        }
        if (cursor.y + size.y > height || size.x > width)
            return false;
        for (int y = 0; y < size.y; ++y)
            std::copy_n(rgba.begin() + static_cast<long>(y) * size.x * 4, size.x * 4,
                        pixels.begin() + (static_cast<long>(cursor.y + y) * width + cursor.x) * 4);
        // A name added again points to the new image, while the old pixels keep their space.
        regions[name] = SpriteRegion{cursor, size};
        cursor.x += size.x + 1;
        shelf = std::max(shelf, size.y);
        return true;
    }

    const SpriteRegion* SpriteAtlas::Find(std::string_view name) const
    {
        // The map's std::less<> comparator allows a lookup by string_view without building a
        // string.
        auto found = regions.find(name);
        return found == regions.end() ? nullptr : &found->second;
    }

    const SpriteRegion* SpriteAtlas::InlineSprite(int index) const
    {
        if (InlineSprites.empty() || index < 0)
            return nullptr;
        // Still null if the listed name is not in the atlas.
        return Find(InlineSprites[std::min(static_cast<size_t>(index), InlineSprites.size() - 1)]);
    }

    std::vector<std::string> SpriteAtlas::Names() const
    {
        std::vector<std::string> names;
        for (const auto& [name, region] : regions)
            names.push_back(name);
        return names;
    }

    glm::u8vec4 SpriteAtlas::PixelAt(const std::string& name, int x, int y) const
    {
        // An unknown name or a point outside the sprite reads as fully transparent, so a
        // neighbour's pixels are never returned.
        const SpriteRegion* region = Find(name);
        if (region == nullptr || x < 0 || y < 0 || x >= region->Size.x || y >= region->Size.y)
            return glm::u8vec4(0);
        size_t at = (static_cast<size_t>(region->Position.y + y) * width + static_cast<size_t>(region->Position.x + x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
}
