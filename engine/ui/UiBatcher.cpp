/*
 * Converts the laid-out UI into vertex, index and command lists. Build walks the layout entries
 * back to front, looks up the coordinate mapping whenever the owning canvas changes, and passes
 * images and texts to AddImage and AddText. Both write through Begin, directly or by way of Quad,
 * so a command covers one canvas's run of indices. Positions stay in canvas units until a vertex
 * is written, where the current mapping turns them into window pixels.
 */
#include "engine/ui/UiBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine
{
    namespace
    {
        glm::vec4 ToVector(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
    }

    void UiBatcher::Build(World& world)
    {
        vertices.clear();
        indices.clear();
        commands.clear();
        atlas = world.GetService<SpriteAtlas>();
        FontLibrary* fonts = world.GetService<FontLibrary>();
        font = fonts != nullptr ? fonts->Default() : nullptr;
        layout.Build(world);
        // Reset so that the first entry fetches its mapping; a pointer left from the previous
        // build could match and keep an outdated one.
        canvas = nullptr;
        for (const UiLayoutEntry& entry : layout.Entries())
        {
            if (entry.Owner != canvas)
            {
                canvas = entry.Owner;
                if (const UiCanvasMapping* found = layout.MappingOf(canvas))
                    mapping = *found;
            }
            if (entry.Alpha <= 0.001f)
                continue;  // invisible: nothing to draw
            for (const auto& component : entry.Object->Components())
            {
                if (!component->IsActiveAndEnabled())
                    continue;
                if (const auto* image = dynamic_cast<const Image*>(component.get()))
                    AddImage(*image, entry);
                else if (const auto* text = dynamic_cast<const Text*>(component.get()))
                    AddText(*text, entry);
            }
        }
    }

    // The emptiness test matters at the start of a build, since runOwner still holds the last
    // build's canvas. A command starts at the current end of the indices with a count of zero, and
    // whoever adds indices must raise the count.
    void UiBatcher::Begin(const Canvas* owner)
    {
        // One run per canvas: canvases are drawn one after another.
        if (commands.empty() || owner != runOwner)
        {
            commands.push_back(UiDrawCommand{static_cast<uint32_t>(indices.size()), 0});
            runOwner = owner;
        }
    }

    void UiBatcher::Quad(UiTexture texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvBottomLeft, glm::vec2 uvTopRight, glm::vec4 colour)
    {
        Begin(canvas);
        const float kind = static_cast<float>(texture);
        glm::vec2 a = ToScreen(min);
        glm::vec2 b = ToScreen(max);
        uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.push_back(UiVertex{{a.x, a.y}, uvBottomLeft, colour, kind});
        vertices.push_back(UiVertex{{b.x, a.y}, {uvTopRight.x, uvBottomLeft.y}, colour, kind});
        vertices.push_back(UiVertex{{b.x, b.y}, uvTopRight, colour, kind});
        vertices.push_back(UiVertex{{a.x, b.y}, {uvBottomLeft.x, uvTopRight.y}, colour, kind});
        // Two triangles sharing the diagonal from corner 0 to corner 2: with base 8 the indices
        // are 8, 9, 10 and 8, 10, 11.
        for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + index);
        commands.back().IndexCount += 6;
    }

    void UiBatcher::AddImage(const Image& image, const UiLayoutEntry& entry)
    {
        if (canvas == nullptr)
            return;
        const Rect& area = entry.CanvasArea;
        glm::vec4 colour = ToVector(image.Color(), entry.Alpha);
        if (colour.a <= 0.001f)
            return;
        // The sprite's texels (or the atlas's white patch) in atlas UVs, v down.
        glm::vec2 uvMin(0.0f), uvMax(0.0f);
        if (atlas != nullptr)
        {
            const SpriteRegion* region = image.Sprite.empty() ? nullptr : atlas->Find(image.Sprite);
            // Reached both by an image without a sprite name and by one whose name is not found.
            if (region == nullptr)
                region = atlas->Fallback();
            if (region != nullptr)
            {
                glm::vec2 size(atlas->Size());
                // Half a texel is trimmed at each side so that filtering does not pull in
                // neighbouring sprites: a 32-texel region at 64 in a 256-texel atlas runs from
                // 64.5/256 to 95.5/256.
                uvMin = (glm::vec2(region->Position) + 0.5f) / size;
                uvMax = (glm::vec2(region->Position + region->Size) - 0.5f) / size;
            }
        }
        float fill = std::clamp(image.FillAmount, 0.0f, 1.0f);
        if (image.Type == ImageType::Simple || fill >= 1.0f)
        {
            // Atlas v grows downwards while canvas y grows upwards, so the bottom-left corner
            // takes uvMax.y.
            Quad(UiTexture::Sprites, area.Min, area.Max, {uvMin.x, uvMax.y}, {uvMax.x, uvMin.y}, colour);
            return;
        }
        if (fill <= 0.0f)
            return;
        // Cuts position and UV by the same fraction, so the picture is cropped, not squeezed. For
        // x from 10 to 110 and a fill of 0.25, origin 0 keeps 10 to 35 and any other origin keeps
        // 85 to 110.
        if (image.Method == FillMethod::Horizontal || image.Method == FillMethod::Vertical)
        {
            int axis = image.Method == FillMethod::Horizontal ? 0 : 1;
            glm::vec2 min = area.Min, max = area.Max;
            glm::vec2 uvLow(uvMin.x, uvMax.y), uvHigh(uvMax.x, uvMin.y);
            float span = max[axis] - min[axis];
            float uvSpan = uvHigh[axis] - uvLow[axis];
            if (image.FillOrigin == 0)
            {
                max[axis] = min[axis] + span * fill;
                uvHigh[axis] = uvLow[axis] + uvSpan * fill;
            }
            else
            {
                min[axis] = max[axis] - span * fill;
                uvLow[axis] = uvHigh[axis] - uvSpan * fill;
            }
            Quad(UiTexture::Sprites, min, max, uvLow, uvHigh, colour);
            return;
        }
        // Radial: a fan from the centre sweeping from the origin side.
        Begin(canvas);
        // About 48 steps for a full turn, but at least three: a fill of 0.5 gives 24, and 0.01
        // gives 3 instead of 1.
        const int segments = std::max(3, static_cast<int>(std::ceil(48.0f * fill)));
        // Canvas y points up, so origin 0 starts at the bottom, 1 at the right, 2 at the top and 3
        // at the left. A positive sweep runs counter-clockwise.
        const float start = std::numbers::pi_v<float> * (-0.5f + 0.5f * static_cast<float>(image.FillOrigin));
        const float sweep = 2.0f * std::numbers::pi_v<float> * fill * (image.Clockwise ? -1.0f : 1.0f);
        glm::vec2 centre = area.Center();
        glm::vec2 half = area.Size() * 0.5f;
        auto uvAt = [&](glm::vec2 p)
        {
            // The lower bound avoids a division by zero for an area with no width or height.
            glm::vec2 t = (p - area.Min) / glm::max(area.Size(), glm::vec2(1e-4f));
            return glm::vec2(uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y - (uvMax.y - uvMin.y) * t.y);
        };
        auto push = [&](glm::vec2 p)
        {
            vertices.push_back(UiVertex{ToScreen(p), uvAt(p), colour, static_cast<float>(UiTexture::Sprites)});
            return static_cast<uint32_t>(vertices.size() - 1);
        };
        uint32_t hub = push(centre);
        uint32_t previous = 0;
        for (int i = 0; i <= segments; ++i)
        {
            float angle = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec2 direction(std::cos(angle), std::sin(angle));
            // Out to the rectangle's edge, so a full sweep covers the whole image.
            float reach = 1.0f / std::max(std::abs(direction.x), std::abs(direction.y));
            // Reach stretches the unit circle out to the rectangle: at 45 degrees both parts are
            // about 0.707, so reach is about 1.414 and the point lands on the corner.
            uint32_t rim = push(centre + direction * half * reach);
            if (i > 0)
            {
                // The first rim point only fills previous; each later one closes a triangle with
                // the hub.
                for (uint32_t index : {hub, previous, rim})
                    indices.push_back(index);
                commands.back().IndexCount += 3;
            }
            previous = rim;
        }
    }

    void UiBatcher::AddText(const Text& text, const UiLayoutEntry& entry)
    {
        if (font == nullptr || canvas == nullptr || text.Value.empty())
            return;
        const float size = static_cast<float>(Font::AtlasSize);
        // Text shrinks and grows with its element (pop-ins scale whole panels).
        const float scale = std::min(std::abs(entry.Scale.x), std::abs(entry.Scale.y));
        // The smaller axis decides, so text in an element scaled (1, 0.5) is laid out at half
        // size; below a hundredth it is dropped.
        if (scale < 0.01f)
            return;
        for (const TextQuad& quad : text.LaidOut(*font, text.FontSize * scale, entry.CanvasArea, textLayout))
        {
            glm::vec4 colour = ToVector(quad.Tint, entry.Alpha);
            if (quad.SpriteIndex >= 0)
            {
                if (atlas == nullptr)
                    continue;
                // An unknown sprite number, like a missing glyph further down, skips that one quad
                // and the rest of the text still draws.
                const SpriteRegion* region = atlas->InlineSprite(quad.SpriteIndex);
                if (region == nullptr)
                    continue;
                glm::vec2 atlasSize(atlas->Size());
                glm::vec2 uvMin = (glm::vec2(region->Position) + 0.5f) / atlasSize;
                glm::vec2 uvMax = (glm::vec2(region->Position + region->Size) - 0.5f) / atlasSize;
                Quad(UiTexture::Sprites, quad.Area.Min, quad.Area.Max, {uvMin.x, uvMax.y}, {uvMax.x, uvMin.y}, colour);
                continue;
            }
            const Glyph* glyph = font->GetGlyph(quad.Codepoint);
            if (glyph == nullptr)
                continue;
            glm::vec2 uvTopLeft = glm::vec2(glyph->AtlasPosition) / size;
            glm::vec2 uvBottomRight = glm::vec2(glyph->AtlasPosition + glyph->Size) / size;
            Quad(UiTexture::Glyphs, quad.Area.Min, quad.Area.Max, {uvTopLeft.x, uvBottomRight.y}, {uvBottomRight.x, uvTopLeft.y}, colour);
        }
    }
}
