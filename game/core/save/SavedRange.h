#pragma once

#include <limits>

// The values a stored number may hold; one read from a save outside it is brought into it. For a
// list, the number of entries. The default admits everything.
struct SavedRange
{
    int Low = std::numeric_limits<int>::min();
    int High = std::numeric_limits<int>::max();
    // An upgrade level: from 0 up to the save system's highest upgrade level (a scene value).
    bool UpgradeLevel = false;

    static constexpr SavedRange From(int low) { return SavedRange{low, std::numeric_limits<int>::max(), false}; }
    static constexpr SavedRange Between(int low, int high) { return SavedRange{low, high, false}; }
    static constexpr SavedRange Upgrade() { return SavedRange{0, std::numeric_limits<int>::max(), true}; }
};
