#pragma once

#include "game/core/save/SavedRange.h"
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

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("IsBasicTutorialComplete", &GameData::IsBasicTutorialComplete)
            .Field("IsGrassTutorialComplete", &GameData::IsGrassTutorialComplete)
            .Field("IsPurchaseTutorialComplete", &GameData::IsPurchaseTutorialComplete)
            .Field("IsUpgradeTutorialComplete", &GameData::IsUpgradeTutorialComplete)
            .Field("Level", &GameData::Level, SavedRange::From(1))
            .Field("Coins", &GameData::Coins, SavedRange::From(0));
    }
};
