#pragma once

#include "game/core/save/StoredValue.h"

// Upgrade levels of one unlocked extractor.
struct ExtractorData
{
    StoredValue<int> Capacity{0};
    StoredValue<int> Income{0};
};
