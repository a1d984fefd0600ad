#pragma once

#include "engine/ui/IconShape.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine
{
    // A project's icons as data (its icons.json): each icon is a square of layers, each layer a
    // shape filled with one colour over the layers before it.
    class IconSet
    {
    public:
        static constexpr int DefaultSize = 64;

        struct Layer
        {
            IconShape Shape;
            glm::vec4 Colour{1.0f};
        };
        struct Icon
        {
            std::string Name;
            int Size = DefaultSize;
            std::vector<Layer> Layers;
        };

        // False with a message naming the file, the icon and what is wrong.
        static bool Load(const std::string& path, IconSet& out, std::string& error);
        static bool FromJson(const nlohmann::json& document, const std::string& source, IconSet& out, std::string& error);

        std::vector<Icon> Icons;
        // Drawn for an image with no sprite or an unknown one.
        std::string Fallback = "white";
        // What <sprite=N> in rich text draws.
        std::vector<std::string> Inline;
    };
}
