#pragma once

#include "engine/render/UiOverlay.h"
#include "engine/render/gl/GlApi.h"

#include <string>

namespace Engine
{
    // Draws a UiOverlay into the bound framebuffer: one program, two textures, alpha blended.
    class GlUiPass
    {
    public:
        ~GlUiPass();
        bool Initialize(bool es, std::string* error);
        void Draw(const UiOverlay& overlay, int width, int height);

    private:
        GLuint program = 0;
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLuint sprites = 0;
        GLuint glyphs = 0;
        GLint screenLocation = -1;
        // Both capacities are in bytes, not elements.
        size_t vertexCapacity = 0;
        size_t indexCapacity = 0;
        // All bits set stands for nothing uploaded yet, so a version of 0 already counts as new.
        uint32_t spritesVersion = ~0u;
        uint32_t glyphsVersion = ~0u;
    };
}
