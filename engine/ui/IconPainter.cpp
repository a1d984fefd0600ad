#include "engine/ui/IconPainter.h"

#include "engine/ui/IconSet.h"
#include "engine/ui/SpriteAtlas.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine
{
    namespace
    {
        void PaintIcon(const IconSet::Icon& icon, std::vector<uint8_t>& rgba)
        {
            const int size = icon.Size;
            rgba.assign(static_cast<size_t>(size) * size * 4, 0);
            const float pixel = 2.0f / static_cast<float>(size);
            for (int y = 0; y < size; ++y)
            {
                for (int x = 0; x < size; ++x)
                {
                    glm::vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel);
                    glm::vec4 colour(0.0f);
                    for (const IconSet::Layer& layer : icon.Layers)
                    {
                        float coverage = std::clamp(0.5f - layer.Shape.Distance(p) / pixel, 0.0f, 1.0f);
                        float a = layer.Colour.a * coverage;
                        colour = glm::vec4(glm::vec3(layer.Colour) * a + glm::vec3(colour) * (1.0f - a), a + colour.a * (1.0f - a));
                    }
                    glm::vec3 straight = colour.a > 0.0f ? glm::vec3(colour) / colour.a : glm::vec3(0.0f);
                    size_t at = (static_cast<size_t>(y) * size + x) * 4;
                    rgba[at] = static_cast<uint8_t>(std::round(std::clamp(straight.r, 0.0f, 1.0f) * 255));
                    rgba[at + 1] = static_cast<uint8_t>(std::round(std::clamp(straight.g, 0.0f, 1.0f) * 255));
                    rgba[at + 2] = static_cast<uint8_t>(std::round(std::clamp(straight.b, 0.0f, 1.0f) * 255));
                    rgba[at + 3] = static_cast<uint8_t>(std::round(std::clamp(colour.a, 0.0f, 1.0f) * 255));
                }
            }
        }
    }

    bool IconPainter::Paint(SpriteAtlas& atlas, const IconSet& icons, std::string* error)
    {
        atlas.FallbackSprite = icons.Fallback;
        atlas.InlineSprites = icons.Inline;
        std::vector<uint8_t> rgba;
        for (const IconSet::Icon& icon : icons.Icons)
        {
            PaintIcon(icon, rgba);
            if (!atlas.Add(icon.Name, {icon.Size, icon.Size}, rgba))
            {
                if (error != nullptr)
                    *error = "the icon \"" + icon.Name + "\" does not fit in the " + std::to_string(atlas.Size().x) + "x" +
                             std::to_string(atlas.Size().y) + " sprite atlas";
                return false;
            }
        }
        return true;
    }
}
