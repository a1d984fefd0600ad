#pragma once

#include "game/core/save/ExtractorData.h"

#include <memory>
#include <vector>

// One entry per unlocked extractor, in extractor order (held by pointer so entries never move).
struct ExtractorsData
{
    std::vector<std::unique_ptr<ExtractorData>> Extractors;
};
