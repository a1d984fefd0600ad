#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    struct SpriteRegion
    {
        glm::ivec2 Position{0};
        glm::ivec2 Size{0};
    };

    // Named RGBA images packed into one texture.
    class SpriteAtlas
    {
    public:
        explicit SpriteAtlas(int width = 512, int height = 512);

        // Packs an RGBA image (size.x * size.y * 4 bytes); false when it does not fit.
        bool Add(const std::string& name, glm::ivec2 size, const std::vector<uint8_t>& rgba);
        const SpriteRegion* Find(std::string_view name) const;
        bool Has(std::string_view name) const { return Find(name) != nullptr; }
        // Drawn for an image with no sprite or an unknown one.
        std::string FallbackSprite = "white";
        // What <sprite=N> in rich text draws; an index past the end draws the last one.
        std::vector<std::string> InlineSprites;
        const SpriteRegion* Fallback() const { return Find(FallbackSprite); }
        const SpriteRegion* InlineSprite(int index) const;
        std::vector<std::string> Names() const;
        const std::vector<uint8_t>& Pixels() const { return pixels; }
        glm::ivec2 Size() const { return {width, height}; }
        // RGBA of one pixel of a sprite, for tests and hit masks.
        glm::u8vec4 PixelAt(const std::string& name, int x, int y) const;

    private:
        int width;
        int height;
        std::vector<uint8_t> pixels;
        std::map<std::string, SpriteRegion, std::less<>> regions;
        glm::ivec2 cursor{0};
        int shelf = 0;
    };
}
