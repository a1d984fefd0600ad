#pragma once

#include "game/core/save/GameData.h"
#include "game/core/save/SettingsData.h"
#include "game/core/save/UpgradeData.h"

// Root of everything that survives a restart; a fresh one is a complete default game.
struct SaveLoadData
{
    GameData Game;
    SettingsData Settings;
    ::UpgradeData UpgradeData;
};
