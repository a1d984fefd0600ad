#pragma once

#include "engine/ui/Font.h"

#include <memory>
#include <string>

namespace Engine
{
    // The fonts of a run (one default for now), loaded on first use.
    class FontLibrary
    {
    public:
        static constexpr int RasterSize = 48;

        explicit FontLibrary(std::string path = Font::DefaultFontPath()) : path(std::move(path)) {}
        // Null when the font file cannot be read (logged once); text then draws nothing.
        Font* Default();

    private:
        std::string path;
        std::unique_ptr<Font> font;
        bool tried = false;
    };
}
