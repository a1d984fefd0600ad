#pragma once

#include <string>

namespace Engine
{
    class IconSet;
    class SpriteAtlas;

    // Paints icons given as data into an atlas, as anti-aliased shapes.
    class IconPainter
    {
    public:
        // False, naming the icon, when one does not fit in the atlas.
        static bool Paint(SpriteAtlas& atlas, const IconSet& icons, std::string* error = nullptr);
    };
}
