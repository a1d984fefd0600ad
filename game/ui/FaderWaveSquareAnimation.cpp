#include "game/ui/FaderWaveSquareAnimation.h"

#include <algorithm>
#include <numeric>

namespace Morvane::SceneFaders
{
    std::vector<size_t> FaderWaveSquareAnimation::Order()
    {
        std::vector<size_t> order(parts.size());
        std::iota(order.begin(), order.end(), 0);
        // Parts are stored row by row from the bottom; the wave starts at the top-left.
        auto distance = [this](size_t index)
        {
            int row = static_cast<int>(index) / std::max(1, columns);
            int column = static_cast<int>(index) % std::max(1, columns);
            return column + (rows - 1 - row);
        };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
        return order;
    }
}
