#pragma once

#include "game/core/save/StoredValue.h"

// Levels of the player-speed and player-strength upgrades.
struct PlayerData
{
    StoredValue<int> PlayerSpeedLvl{0};
    StoredValue<int> PlayerStrengthLvl{0};
};
