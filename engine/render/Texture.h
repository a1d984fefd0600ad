#pragma once

#include "engine/core/Color.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    // RGBA8 pixels on the CPU, top row first; uploaded by the backend on first use.
    class Texture
    {
    public:
        Texture(int width, int height, std::vector<uint8_t> rgba = {});

        // A one-colour or two-colour checker texture, handy for tests and placeholders.
        static std::shared_ptr<Texture> Solid(const Color& color);
        static std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
        // Loads a PNG/JPG; null with *error naming the file when it cannot be read.
        static std::shared_ptr<Texture> Load(const std::string& path, std::string* error);

        int Width() const { return width; }
        int Height() const { return height; }
        const std::vector<uint8_t>& Pixels() const { return pixels; }
        void SetPixel(int x, int y, const Color& color);
        bool Filtered = true;  // bilinear, or nearest for pixel art
        bool Repeat = true;

        void MarkChanged() { ++version; }
        uint32_t Version() const { return version; }
        mutable std::unique_ptr<GpuResource> Gpu;
        mutable uint32_t GpuVersion = 0;

    private:
        int width;
        int height;
        std::vector<uint8_t> pixels;
        uint32_t version = 1;
    };
}
