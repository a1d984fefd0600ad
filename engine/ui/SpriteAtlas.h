#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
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
        const SpriteRegion* Find(const std::string& name) const;
        bool Has(const std::string& name) const { return Find(name) != nullptr; }
        std::vector<std::string> Names() const;
        const std::vector<uint8_t>& Pixels() const { return pixels; }
        glm::ivec2 Size() const { return {width, height}; }
        // RGBA of one pixel of a sprite, for tests and hit masks.
        glm::u8vec4 PixelAt(const std::string& name, int x, int y) const;

    private:
        int width;
        int height;
        std::vector<uint8_t> pixels;
        std::map<std::string, SpriteRegion> regions;
        glm::ivec2 cursor{0};
        int shelf = 0;
    };
}
