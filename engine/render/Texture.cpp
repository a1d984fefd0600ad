/*
 * Builds RGBA8 images on the CPU, from a colour, a pattern or a file, and raises a version number
 * on pixel writes so the GL device knows to upload again.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps the cast in
        // range.
        uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
    }

    Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
        : width(std::max(width, 1)), height(std::max(height, 1)), pixels(std::move(rgba))
    {
        // Missing bytes become 255, opaque white, and surplus ones are cut, so the data fits the
        // clamped size; this-> is needed because the parameters hide the members.
        pixels.resize(static_cast<size_t>(this->width) * static_cast<size_t>(this->height) * 4, 255);
    }

    void Texture::SetPixel(int x, int y, const Color& color)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        pixels[at] = Byte(color.r);
        pixels[at + 1] = Byte(color.g);
        pixels[at + 2] = Byte(color.b);
        pixels[at + 3] = Byte(color.a);
        MarkChanged();
    }

    std::shared_ptr<Texture> Texture::Solid(const Color& color)
    {
        auto texture = std::make_shared<Texture>(1, 1);
        texture->SetPixel(0, 0, color);
        return texture;
    }

    std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Color& a, const Color& b)
    {
        auto texture = std::make_shared<Texture>(size, size);
        // The inner max stops a division by zero when cells is 0, the outer one when there are
        // more cells than pixels; size 8 with 4 cells gives squares of 2.
        int cell = std::max(1, size / std::max(cells, 1));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                texture->SetPixel(x, y, ((x / cell + y / cell) % 2) == 0 ? a : b);
        return texture;
    }

    std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error)
    {
        int w = 0, h = 0, channels = 0;
        // The final 4 asks for RGBA whatever the file holds, which the copy below relies on.
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
        if (data == nullptr)
        {
            if (error)
                *error = "cannot read image '" + path + "' (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
            return nullptr;
        }
        std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
        return std::make_shared<Texture>(w, h, std::move(pixels));
    }
}
