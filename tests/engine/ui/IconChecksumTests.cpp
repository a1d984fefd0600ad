#include "engine/ui/IconPainter.h"
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

using namespace Engine;

namespace
{
    // FNV-1a over the sprite's size and its RGBA bytes, row by row.
    uint32_t Checksum(const SpriteAtlas& atlas, const std::string& name)
    {
        const SpriteRegion* region = atlas.Find(name);
        uint32_t hash = 2166136261u;
        auto mix = [&hash](uint8_t byte)
        {
            hash ^= byte;
            hash *= 16777619u;
        };
        mix(static_cast<uint8_t>(region->Size.x));
        mix(static_cast<uint8_t>(region->Size.y));
        for (int y = 0; y < region->Size.y; ++y)
            for (int x = 0; x < region->Size.x; ++x)
            {
                glm::u8vec4 pixel = atlas.PixelAt(name, x, y);
                for (int c = 0; c < 4; ++c)
                    mix(pixel[c]);
            }
        return hash;
    }
}

// Every icon's pixels, recorded when the icons were painted by code: a change to the shapes or
// to the painter shows here, icon by icon.
TEST(Icons, EveryIconPaintsTheRecordedPixels)
{
    const std::map<std::string, uint32_t> recorded = {
        {"aim", 0xF452826Du},
        {"alarm", 0xCA0B54CDu},
        {"arrow_down", 0x909035B5u},
        {"arrow_up", 0x4B84B4DDu},
        {"banknote", 0x3D9E1C55u},
        {"circle", 0x46C3DF0Du},
        {"coin", 0x7037F175u},
        {"collector", 0xC652BAC0u},
        {"gear", 0x970DF6BDu},
        {"hand", 0xF10B5664u},
        {"harpoon", 0x9F23F9B6u},
        {"joystick_base", 0x32448F4Du},
        {"joystick_handle", 0xC47729F1u},
        {"lock", 0x3B6F5091u},
        {"net", 0xED1DE0DDu},
        {"panel", 0x53456B6Du},
        {"question", 0xE1925663u},
        {"skull", 0x30C5D951u},
        {"sound_off", 0xF8E982D5u},
        {"sound_on", 0xF273282Du},
        {"speed", 0xD15BABE1u},
        {"star", 0x82567DFAu},
        {"star_empty", 0xE76EFF52u},
        {"strength", 0xD275BFADu},
        {"taste_blue", 0xF83013AEu},
        {"taste_giant", 0x4403EB23u},
        {"taste_green", 0x42BB3A29u},
        {"taste_yellow", 0x5E4A448Du},
        {"vibration_off", 0x5C2D00F5u},
        {"vibration_on", 0x4604F48Du},
        {"white", 0xC62E84ADu},
        {"width", 0x17FEBF85u},
    };
    SpriteAtlas atlas(512, 512);
    IconPainter::PaintAll(atlas);
    std::string table;
    for (const std::string& name : atlas.Names())
    {
        char line[96];
        std::snprintf(line, sizeof line, "        {\"%s\", 0x%08Xu},\n", name.c_str(), Checksum(atlas, name));
        table += line;
    }
    ASSERT_EQ(atlas.Names().size(), recorded.size()) << table;
    for (const auto& [name, checksum] : recorded)
    {
        ASSERT_TRUE(atlas.Has(name)) << name;
        EXPECT_EQ(Checksum(atlas, name), checksum) << name << "\n" << table;
    }
    EXPECT_EQ(atlas.FallbackSprite, "white");
    EXPECT_EQ(atlas.InlineSprites, (std::vector<std::string>{"coin", "star"}));
}
