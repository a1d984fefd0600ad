#pragma once

namespace Engine
{
    class SpriteAtlas;

    // Draws the game's icons (coin, banknote, the four taste drops, harpoon, net, hand, arrows,
    // stars, lock, gear, sound and vibration toggles, joystick parts, panel shapes) as anti-aliased vector shapes into an atlas.
    class IconPainter
    {
    public:
        static constexpr int IconSize = 64;
        static void PaintAll(SpriteAtlas& atlas);
    };
}
