#pragma once

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLayout.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{
    class Canvas;
    class Font;
    class GameObject;
    class Image;
    class SpriteAtlas;
    class Text;
    class World;

    enum class UiTexture : int32_t
    {
        Sprites = 0,  // the icon atlas (RGBA)
        Glyphs = 1,   // the font atlas (one channel used as alpha)
    };

    // The texture is chosen per vertex, so a whole canvas draws in one call.
    struct UiVertex
    {
        glm::vec2 Position;  // window pixels, y down
        glm::vec2 Uv;
        glm::vec4 Colour;
        float Texture;  // a UiTexture value
    };

    // A run of triangles (three indices each), one per canvas.
    struct UiDrawCommand
    {
        uint32_t FirstIndex;
        uint32_t IndexCount;
    };

    // Turns the screen-space canvases into a few batched triangle lists, back to front, ready for
    // the renderer. The buffers are reused from frame to frame.
    class UiBatcher
    {
    public:
        void Build(World& world);
        const UiLayout& Layout() const { return layout; }

        const std::vector<UiVertex>& Vertices() const { return vertices; }
        const std::vector<uint32_t>& Indices() const { return indices; }
        const std::vector<UiDrawCommand>& Commands() const { return commands; }
        size_t QuadCount() const { return indices.size() / 6; }

    private:
        void AddImage(const Image& image, const UiLayoutEntry& entry);
        void AddText(const Text& text, const UiLayoutEntry& entry);
        glm::vec2 ToScreen(glm::vec2 canvasPoint) const { return mapping.ToScreen(canvasPoint); }
        // min/max in canvas units; UVs of the bottom-left and top-right corners.
        void Quad(UiTexture texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvBottomLeft, glm::vec2 uvTopRight, glm::vec4 colour);
        void Begin(const Canvas* owner);

        std::vector<UiVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<UiDrawCommand> commands;
        UiLayout layout;
        const SpriteAtlas* atlas = nullptr;
        Font* font = nullptr;
        const Canvas* canvas = nullptr;
        UiCanvasMapping mapping;
        const Canvas* runOwner = nullptr;
        TextLayout textLayout;
    };
}
