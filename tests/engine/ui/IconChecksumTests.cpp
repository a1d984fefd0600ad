#include "engine/ui/IconPainter.h"
#include "engine/ui/IconSet.h"
#include "engine/ui/SpriteAtlas.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// Every icon's pixels, recorded when the icons were still painted by code: a change to the shapes
// in assets/icons.json or to the painter shows here, icon by icon.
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
    IconSet icons;
    std::string error;
    ASSERT_TRUE(IconSet::Load(std::string(BRAINSQUEEZE_ASSET_DIR) + "/icons.json", icons, error)) << error;
    SpriteAtlas atlas(512, 512);
    ASSERT_TRUE(IconPainter::Paint(atlas, icons, &error)) << error;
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

// A broken icons file is refused with a message naming the icon, the layer and what is wrong.
TEST(Icons, BrokenIconDataIsRefusedNamingWhatIsWrong)
{
    struct Case
    {
        const char* document;
        const char* message;
    };
    const Case cases[] = {
        {R"({"shapes": {}})", "test.json: needs a list \"icons\""},
        {R"({"icons": [{"layers": []}]})", "test.json: icons[0]: an icon needs a \"name\""},
        {R"({"icons": [{"name": "a", "layers": []}]})", "icons[0] (\"a\"): \"layers\" is a list of at least one layer"},
        {R"({"icons": [{"name": "a", "size": 0, "layers": [{"shape": 1, "colour": "#FFFFFF"}]}]})", "\"size\" is a whole number"},
        {R"({"icons": [{"name": "a", "layers": [{"shape": 1, "colour": "red"}]}]})", "layers[0]: \"colour\" is \"#RRGGBB\", not \"red\""},
        {R"({"icons": [{"name": "a", "layers": [{"shape": 1, "colour": "#FFFFFF", "alpha": 2}]}]})", "\"alpha\" is a number from 0 to 1"},
        {R"({"icons": [{"name": "a", "layers": [{"shape": {"circel": [0, 0], "r": 1}, "colour": "#FFFFFF"}]}]})",
         "layers[0]: unknown shape \"circel\""},
        {R"({"icons": [{"name": "a", "layers": [{"shape": {"circle": [0, 0]}, "colour": "#FFFFFF"}]}]})",
         "\"circle\" takes a centre [x, y] and a radius \"r\""},
        {R"({"icons": [{"name": "a", "layers": [{"shape": {"min": [{"box": [0, 0], "half": [1, 1]}, "z"]}, "colour": "#FFFFFF"}]}]})",
         "min[1]: \"z\" is not a coordinate"},
        {R"({"icons": [{"name": "a", "layers": [{"shape": {"sub": [1]}, "colour": "#FFFFFF"}]}]})", "\"sub\" takes a list of two shapes"},
        {R"({"icons": [{"name": "a", "layers": [{"shape": {"shape": "drop"}, "colour": "#FFFFFF"}]}]})",
         "no shape named \"drop\" in the file's \"shapes\""},
        {R"({"shapes": {"loop": {"abs": {"shape": "loop"}}}, "icons": [{"name": "a", "layers": [{"shape": {"shape": "loop"}, "colour": "#FFFFFF"}]}]})",
         "does a named shape refer to itself?"},
        {R"({"icons": [{"name": "a", "layers": [{"shape": 1, "colour": "#FFFFFF"}]}, {"name": "a", "layers": [{"shape": 1, "colour": "#FFFFFF"}]}]})",
         "icons[1]: a second icon named \"a\""},
        {R"({"fallback": "white", "icons": [{"name": "a", "layers": [{"shape": 1, "colour": "#FFFFFF"}]}]})",
         "the fallback \"white\" is not one of the icons"},
        {R"({"fallback": "a", "inline": ["coin"], "icons": [{"name": "a", "layers": [{"shape": 1, "colour": "#FFFFFF"}]}]})",
         "the inline sprite \"coin\" is not one of the icons"},
    };
    for (const Case& c : cases)
    {
        IconSet icons;
        std::string error;
        EXPECT_FALSE(IconSet::FromJson(nlohmann::json::parse(c.document), "test.json", icons, error)) << c.document;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.document << "\n" << error;
    }
    IconSet icons;
    std::string error;
    EXPECT_FALSE(IconSet::Load("/nonexistent/icons.json", icons, error));
    EXPECT_NE(error.find("/nonexistent/icons.json"), std::string::npos) << error;
}

// An icon is data: a new one is a few lines of the file, painted like the others.
TEST(Icons, AnIconAddedAsDataIsPainted)
{
    const char* document = R"({"fallback": "dot", "icons": [
        {"name": "dot", "size": 16, "layers": [{"shape": {"circle": [0, 0], "r": 0.5}, "colour": "#FF0000"}]},
        {"name": "ring", "layers": [{"shape": {"sub": [{"abs": {"circle": [0, 0], "r": 0.8}}, 0.1]}, "colour": "#00FF00", "alpha": 0.5}]}
    ]})";
    IconSet icons;
    std::string error;
    ASSERT_TRUE(IconSet::FromJson(nlohmann::json::parse(document), "test.json", icons, error)) << error;
    SpriteAtlas atlas(128, 128);
    ASSERT_TRUE(IconPainter::Paint(atlas, icons, &error)) << error;
    EXPECT_EQ(atlas.FallbackSprite, "dot");
    EXPECT_EQ(atlas.Find("dot")->Size, glm::ivec2(16));
    EXPECT_EQ(atlas.PixelAt("dot", 8, 8), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(atlas.PixelAt("dot", 0, 0).a, 0);
    // The ring is inked on the ring only, half transparent, and empty in the middle.
    EXPECT_EQ(atlas.PixelAt("ring", 32, 6), glm::u8vec4(0, 255, 0, 128));
    EXPECT_EQ(atlas.PixelAt("ring", 32, 32).a, 0);

    // One that does not fit in the atlas is named.
    SpriteAtlas small(8, 8);
    EXPECT_FALSE(IconPainter::Paint(small, icons, &error));
    EXPECT_NE(error.find("\"dot\" does not fit in the 8x8 sprite atlas"), std::string::npos) << error;
}
