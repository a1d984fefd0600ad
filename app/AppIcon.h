#pragma once

#include <cstdint>
#include <vector>

// The game's icon, painted by code (a green zombie head with a pink brain on an orange tile), so
// no image file has to be kept in the repository. Used for the window and the installed icon.
class AppIcon
{
public:
    // size x size RGBA pixels, rows top to bottom, straight (not premultiplied) alpha.
    static std::vector<uint8_t> Paint(int size);
};
