#pragma once

#include "game/core/save/SavedRange.h"
#include "game/core/save/StoredValue.h"

// Levels of the player-speed and player-strength upgrades.
struct PlayerData
{
    StoredValue<int> PlayerSpeedLvl{0};
    StoredValue<int> PlayerStrengthLvl{0};

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("PlayerSpeedLvl", &PlayerData::PlayerSpeedLvl, SavedRange::Upgrade())
            .Field("PlayerStrengthLvl", &PlayerData::PlayerStrengthLvl, SavedRange::Upgrade());
    }
};
