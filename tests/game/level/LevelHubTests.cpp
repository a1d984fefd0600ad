#include "engine/core/World.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/flow/LevelContext.h"
#include "game/core/units/IPlayerUnit.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/ExtractorsController.h"
#include "game/zombies/TasteDataProvider.h"

#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

// The libraries below the player and production see them only through the narrow faces the hub
// takes when the level starts, and objects the hub does not wire read the same faces from the
// world's LevelContext; both must follow the real objects and read null, not dangle, once those
// are gone, and the context must stop reporting a hub once the hub is gone.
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

    LevelContext* context = LevelContext::Of(game.World());
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(LevelContext::HasHub(game.World()));
    EXPECT_EQ(context->PlayerUnit(), hub->PlayerUnit());
    EXPECT_EQ(context->ExtractorsLevel(), extractors);
    ASSERT_NE(hub->TasteDataProvider(), nullptr);
    EXPECT_EQ(context->Tastes(), hub->TasteDataProvider());

    game.World().Destroy(&hub->ExtractorsController()->GetGameObject());
    game.World().Destroy(&hub->TasteDataProvider()->GetGameObject());
    EXPECT_EQ(hub->ExtractorsLevel(), nullptr);
    EXPECT_EQ(context->ExtractorsLevel(), nullptr);
    EXPECT_EQ(context->Tastes(), nullptr);
    EXPECT_NE(hub->PlayerUnit(), nullptr);
    EXPECT_NE(context->PlayerUnit(), nullptr);
    game.World().Destroy(&hub->Player()->GetGameObject());
    EXPECT_EQ(hub->PlayerUnit(), nullptr);
    EXPECT_EQ(context->PlayerUnit(), nullptr);
    game.World().Destroy(&hub->GetGameObject());
    EXPECT_FALSE(LevelContext::HasHub(game.World()));
}
