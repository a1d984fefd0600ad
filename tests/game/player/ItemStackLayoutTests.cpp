#include "game/level/SceneController.h"
#include "game/player/ItemStack.h"
#include "game/player/PlayerController.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/production/Product.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    struct Dummy
    {
    };
}

// Where the nth item of a pile goes, for a single pile, a grid, and a capped grid.
TEST(ItemStackLayout, ItemsFillEachLayerOfTheGridThenStackUpToTheCap)
{
    struct Case
    {
        int columns, rows, maxLayers, index;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {1, 1, 0, 0, {0, 0, 0}},
        {1, 1, 0, 7, {0, 3.5f, 0}},       // one pile: straight up by the elevation
        {3, 2, 0, 0, {-0.4f, 0, -0.2f}},  // a grid is centred on the anchor
        {3, 2, 0, 2, {0.4f, 0, -0.2f}},
        {3, 2, 0, 4, {0, 0, 0.2f}},
        {3, 2, 0, 6, {-0.4f, 0.5f, -0.2f}},  // the seventh starts the second layer
        {3, 2, 2, 13, {0, 0.5f, -0.2f}},     // past the cap: the top layer again, not higher
        {2, 1, 3, 100, {-0.2f, 1.0f, 0}},
    };
    for (const Case& c : cases)
    {
        ItemStack<Dummy> stack;
        stack.elevation = 0.5f;
        stack.columns = c.columns;
        stack.rows = c.rows;
        stack.spacing = {0.4f, 0.4f};
        stack.maxLayers = c.maxLayers;
        const glm::vec3 at = stack.PositionAt(c.index);
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f) << c.columns << "x" << c.rows << " #" << c.index;
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f) << c.columns << "x" << c.rows << " #" << c.index;
        EXPECT_NEAR(at.z, c.expected.z, 1e-5f) << c.columns << "x" << c.rows << " #" << c.index;
    }
}

// The shipped level's piles (the machines', the counter's, the character's) stay squat at every
// count up to twice their capacity: never taller than three metres, never wider than their spot.
TEST(ItemStackLayout, TheLevelsPilesReadAsPilesAtEveryCount)
{
    const char* save = R"({"Game":{"IsBasicTutorialComplete":{"Value":true},"IsGrassTutorialComplete":{"Value":true},)"
                       R"("IsPurchaseTutorialComplete":{"Value":true},"IsUpgradeTutorialComplete":{"Value":true},"Level":{"Value":1}},)"
                       R"("UpgradeData":{"ExtractorsData":{"Extractors":[{"Capacity":{"Value":0},"Income":{"Value":0}}]}}})";
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(3, &error, save)) << error;
    game.Run(1.0f);
    SceneController* level = SceneController::InstanceOrNull();
    ASSERT_NE(level, nullptr);
    struct Pile
    {
        const char* name;
        ItemStack<Product>* stack;
        float widest;
    };
    std::vector<Pile> piles = {{"the character's", &level->Player()->ProductStack(), 0.8f}};
    for (const auto& held : level->ExtractorsController()->Extractors())
        piles.push_back({"a machine's", &held->ProductStack(), 1.4f});
    for (const auto& held : level->SellController()->SellPoints())
        piles.push_back({"the counter's", &held->ProductStack(), 0.95f});
    for (const Pile& pile : piles)
        for (int count = 0; count < 2 * std::max(pile.stack->capacity, 5); ++count)
        {
            const glm::vec3 at = pile.stack->PositionAt(count);
            EXPECT_LE(at.y, 3.0f) << pile.name << " pile at " << count;
            EXPECT_LE(2.0f * std::max(std::abs(at.x), std::abs(at.z)), pile.widest) << pile.name << " pile at " << count;
        }
}
