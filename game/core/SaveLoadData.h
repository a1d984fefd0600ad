#pragma once

#include "game/core/GameData.h"
#include "game/core/SettingsData.h"
#include "game/core/UpgradeData.h"

// Root of everything that survives a restart; a fresh one is a complete default game.
struct SaveLoadData
{
    GameData Game;
    SettingsData Settings;
    ::UpgradeData UpgradeData;
};
