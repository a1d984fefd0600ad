/*
 * Sets the new-game defaults of level 1, 100 coins and no finished tutorials; loading replaces
 * only values the save contains.
 */
#pragma once

#include "game/core/save/StoredValue.h"

// Progress: tutorial flags, level number and coins.
struct GameData
{
    StoredValue<bool> IsBasicTutorialComplete{false};
    StoredValue<bool> IsGrassTutorialComplete{false};
    StoredValue<bool> IsPurchaseTutorialComplete{false};
    StoredValue<bool> IsUpgradeTutorialComplete{false};
    StoredValue<int> Level{1};
    StoredValue<int> Coins{100};
};
