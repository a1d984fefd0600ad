#pragma once

#include "game/core/save/GameData.h"
#include "game/core/save/SettingsData.h"
#include "game/core/save/UpgradeData.h"

// Root of everything that survives a restart; a fresh one is a complete default game. Each record
// names its stored keys once, in its Reflect, in the order they are written; the serializer reads,
// writes and range-checks the document from those alone.
struct SaveLoadData
{
    GameData Game;
    SettingsData Settings;
    ::UpgradeData UpgradeData;

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("Game", &SaveLoadData::Game).Field("Settings", &SaveLoadData::Settings).Field("UpgradeData", &SaveLoadData::UpgradeData);
    }
};
