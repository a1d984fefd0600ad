#pragma once

#include "engine/core/Log.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/game/GameRuntime.h"

#include <gtest/gtest.h>

#include <memory>

// Base of the game tests: a quiet, empty log and a fresh analytics state (its started flag is
// process-wide), plus at most one game run at a time (the singletons are per type).
class GameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEcho(false);
        Engine::Log::ClearEntries();
        AnalyticsHelper::ResetForNewRun();
    }

    void TearDown() override { game.reset(); }

    // A new run (the previous one ends first); not started yet, so the store can be preset.
    GameRuntime& NewGame(const std::string& assetRoot = GameRuntime::RealAssets(), const std::string& dataFolder = "")
    {
        game.reset();
        game = std::make_unique<GameRuntime>(assetRoot, dataFolder);
        return *game;
    }

    std::unique_ptr<GameRuntime> game;
};
