// A long-played base makes more than its customers buy. Whatever backs up must stay within the
// limits the level gives it, or hours of play grow the world (and memory) without end.
#include "engine/core/World.h"
#include "game/devtools/autoplay/AutoplaySession.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"
#include "tests/core/ShippedGame.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
    // Four machines with their income and capacity well upgraded, a strong fast player and both
    // assistants: the green machine makes bottles faster than its three customers buy them.
    std::string LongPlayedSave()
    {
        nlohmann::ordered_json save;
        save["Game"]["Level"]["Value"] = 1;
        save["Game"]["Coins"]["Value"] = 12001;
        save["UpgradeData"]["CurrentExtractorPrice"]["Value"] = 400;
        save["UpgradeData"]["UnlockedHunters"]["Value"] = 1;
        save["UpgradeData"]["UnlockeSalers"]["Value"] = 1;
        save["UpgradeData"]["PlayerData"]["PlayerSpeedLvl"]["Value"] = 65;
        save["UpgradeData"]["PlayerData"]["PlayerStrengthLvl"]["Value"] = 49;
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (int level : {39, 26, 19, 15})
            records.push_back({{"Capacity", {{"Value", level}}}, {"Income", {{"Value", level}}}});
        save["UpgradeData"]["ExtractorsData"]["Extractors"] = records;
        save["UpgradeData"]["CollectorData"]["Capacity"]["Value"] = 48;
        return save.dump();
    }
}

TEST(BoundedPiles, ALongPlayedBaseKeepsItsPilesWithinTheirLimits)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(11, &error, LongPlayedSave())) << error;
    AutoplaySession::Options options;
    options.SettingsPath = std::string(BRAINSQUEEZE_ASSET_DIR) + "/data/autoplay/AutoPlayer.json";
    AutoplaySession session(game.World(), game.Runtime().GetInput(), options);
    ASSERT_TRUE(session.Start(&error)) << error;
    for (int frame = 0; frame < 600 && !(SceneController::InstanceOrNull() != nullptr && SceneController::Instance()->IsWired()); ++frame)
    {
        game.Frame();
        session.AfterFrame();
    }
    SceneController* level = SceneController::InstanceOrNull();
    ASSERT_TRUE(level != nullptr && level->IsWired()) << "level 1 never wired";
    SellController* counter = level->SellController();
    PlayerController* player = level->Player();
    ASSERT_TRUE(counter != nullptr && player != nullptr && player->MovementController() != nullptr);

    int mostOverCapacity = 0, mostOnTheBack = 0;
    const int limit = std::max(1, static_cast<int>(player->MovementController()->MaxZombiesCarried()));
    for (int frame = 0; frame < 6 * 60 * 60; ++frame)
    {
        game.Frame();
        session.AfterFrame();
        if (frame % 60 != 0)
            continue;
        for (const auto& held : counter->SellPoints())
            if (SellPoint* point = held.Get())
                mostOverCapacity = std::max(mostOverCapacity, point->ProductStack().Count() - point->ProductStack().capacity);
        mostOnTheBack = std::max(mostOnTheBack, player->ZombieStack().Count());
    }
    EXPECT_GT(session.Recorder().ZombiesCaught(), 50) << "the base did not get busy; the test shows nothing";
    EXPECT_LE(mostOverCapacity, 0) << "a sell point piled up past its capacity";
    EXPECT_LE(mostOnTheBack, limit) << "zombies piled up on the player's back past the strength limit";
}
