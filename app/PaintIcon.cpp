// Writes the game's icon as a PNG at build time: paint-icon FILE [SIZE].
#include "app/AppIcon.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s FILE [SIZE]\n", argv[0]);
        return 2;
    }
    // Text that isn't a number comes back from atoi as 0, which the range check then rejects.
    int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 8 || size > 4096)
    {
        std::fprintf(stderr, "%s: SIZE must be between 8 and 4096\n", argv[0]);
        return 2;
    }
    auto pixels = AppIcon::Paint(size);
    // Four bytes a pixel give a row stride of size * 4, so 1024 at the default 256.
    if (stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4) == 0)
    {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
