/*
 * Fades the grid in random order by shuffling the indices 0 to n-1, so each part comes up once.
 */
#include "game/ui/FaderRandomSquareAnimation.h"

#include "game/core/foundation/Extensions.h"

#include <numeric>

namespace Morvane::SceneFaders
{
    std::vector<size_t> FaderRandomSquareAnimation::Order()
    {
        std::vector<size_t> order(parts.size());
        std::iota(order.begin(), order.end(), 0);
        return Extensions::Shuffle(order);
    }
}
