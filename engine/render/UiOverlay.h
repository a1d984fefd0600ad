#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{
    // A screen-space UI frame for the renderer to draw over the 3D views: triangles in window
    // pixels (y down) with per-vertex texture choice, and the two textures they sample.
    struct UiOverlay
    {
        // Interleaved per vertex: x, y, u, v, r, g, b, a, texture (0 sprites, 1 glyphs).
        const float* Vertices = nullptr;
        size_t VertexCount = 0;
        const uint32_t* Indices = nullptr;
        size_t IndexCount = 0;
        const uint8_t* Sprites = nullptr;  // RGBA
        int SpritesWidth = 0;
        int SpritesHeight = 0;
        uint32_t SpritesVersion = 0;
        const uint8_t* Glyphs = nullptr;  // one byte per texel, used as alpha
        int GlyphsSize = 0;
        uint32_t GlyphsVersion = 0;
    };
}
