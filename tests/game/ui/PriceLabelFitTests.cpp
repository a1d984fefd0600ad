#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"
#include "tests/support/TreePaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
    nlohmann::json Shipped(const std::string& path)
    {
        std::ifstream in(std::string(BRAINSQUEEZE_ASSET_DIR) + "/" + path);
        return nlohmann::json::parse(in);
    }

    // Every object of a scene or prefab tree, depth first.
    void Walk(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& visit)
    {
        if (node.is_object())
        {
            visit(node);
            for (const char* key : {"objects", "children"})
                if (node.contains(key))
                    for (const auto& child : node[key])
                        Walk(child, visit);
        }
    }

    const nlohmann::json* Component(const nlohmann::json& object, const std::string& type)
    {
        if (!object.contains("components"))
            return nullptr;
        for (const auto& component : object["components"])
            if (component.value("type", "") == type)
                return &component;
        return nullptr;
    }

    struct Label
    {
        float width = 0.0f;
        float fontSize = 0.0f;
    };

    Label PriceLabel(const std::string& prefab, const std::string& name)
    {
        Label label;
        Walk(Shipped(prefab),
             [&](const nlohmann::json& object)
             {
                 if (object.value("name", "") != name)
                     return;
                 if (const nlohmann::json* rect = Component(object, "RectTransform"))
                     label.width = (*rect)["sizeDelta"][0].get<float>();
                 if (const nlohmann::json* text = Component(object, "Text"))
                     label.fontSize = text->value("fontSize", 48.0f);
             });
        return label;
    }

    float LaidOutWidth(Engine::Font& font, const std::string& text, float fontSize)
    {
        const Engine::Rect area{{0.0f, 0.0f}, {10000.0f, 500.0f}};
        const auto quads =
            Engine::TextLayout::Layout(font, text, fontSize, area, Engine::TextAlignment::Left, Engine::Color{1, 1, 1, 1}, true, false);
        float low = 1e9f, high = -1e9f;
        for (const auto& quad : quads)
        {
            low = std::min(low, quad.Area.Min.x);
            high = std::max(high, quad.Area.Max.x);
        }
        return quads.empty() ? 0.0f : high - low;
    }
}

// Every price the shipped data can put on a pad (each machine's, each worker's) fits its sign's
// label on one line, coin included.
TEST(PriceLabels, EveryPriceTheDataHoldsFitsItsPadsSign)
{
    std::vector<int> machinePrices;
    Walk(Shipped("scenes/Level1.scene.json"),
         [&](const nlohmann::json& object)
         {
             if (const nlohmann::json* controller = Component(object, "ExtractorsController"))
                 for (const auto& price : (*controller)["prices"])
                     machinePrices.push_back(price.get<int>());
         });
    std::vector<int> workerPrices;
    Walk(Shipped("prefabs/workers/Workers.prefab.json"),
         [&](const nlohmann::json& object)
         {
             if (!object.contains("components"))
                 return;
             for (const auto& component : object["components"])
                 for (const char* key : {"sellerPrice", "hunterPrice", "price"})
                     if (component.contains(key) && component[key].is_number())
                         workerPrices.push_back(component[key].get<int>());
         });
    ASSERT_GE(machinePrices.size(), 4u);
    ASSERT_GE(workerPrices.size(), 2u);

    Engine::FontLibrary fonts;
    Engine::Font* font = fonts.Default();
    ASSERT_NE(font, nullptr);
    struct Sign
    {
        const char* what;
        Label label;
        const std::vector<int>& prices;
    };
    const Sign signs[] = {
        {"a machine's pay pad", PriceLabel("prefabs/production/ExtractorPayPad.prefab.json", "PayPadPrice"), machinePrices},
        {"a worker's hire pad", PriceLabel("prefabs/workers/HirePad.prefab.json", "HirePadPrice"), workerPrices}};
    for (const Sign& sign : signs)
    {
        ASSERT_GT(sign.label.width, 0.0f) << sign.what;
        for (int price : sign.prices)
            EXPECT_LE(LaidOutWidth(*font, std::to_string(price) + " <sprite=0>", sign.label.fontSize), sign.label.width)
                << price << " on " << sign.what;
    }
}
