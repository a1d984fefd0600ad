#include "engine/core/World.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/units/IPlayerUnit.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/ExtractorsController.h"

#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

// The libraries below the player and production see them only through the hub's narrow faces,
// which it takes when the level starts; they must follow the real objects and read null, not
// dangle, once those are gone.
TEST(LevelHub, TheNarrowFacesAreThePlayerAndTheExtractorsUntilTheyAreDestroyed)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(3, &error)) << error;
    game.Run(1.0f);
    SceneController* hub = SceneController::InstanceOrNull();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->IsWired());
    ASSERT_NE(hub->Player(), nullptr);
    ASSERT_NE(hub->ExtractorsController(), nullptr);

    EXPECT_EQ(hub->PlayerUnit(), static_cast<IPlayerUnit*>(hub->Player()));
    IExtractorsLevel* extractors = hub->ExtractorsLevel();
    EXPECT_EQ(extractors, static_cast<IExtractorsLevel*>(hub->ExtractorsController()));
    ASSERT_NE(extractors, nullptr);
    EXPECT_EQ(extractors->Level(), hub->ExtractorsController()->Level());

    game.World().Destroy(&hub->ExtractorsController()->GetGameObject());
    EXPECT_EQ(hub->ExtractorsLevel(), nullptr);
    EXPECT_NE(hub->PlayerUnit(), nullptr);
    game.World().Destroy(&hub->Player()->GetGameObject());
    EXPECT_EQ(hub->PlayerUnit(), nullptr);
}
