#include "engine/core/WallClock.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace Engine
{
    int64_t WallClock::NowSeconds() const
    {
        int64_t base =
            held ? *held : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        int64_t now = 0;
        if (__builtin_add_overflow(base, offset, &now))
            return offset > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        return now;
    }

    void WallClock::Advance(int64_t seconds)
    {
        // Both are clamped to a century before they are added, so the sum cannot overflow.
        SetOffset(offset + std::clamp(seconds, -2 * MaxOffsetSeconds, 2 * MaxOffsetSeconds));
    }

    void WallClock::SetOffset(int64_t seconds) { offset = std::clamp(seconds, -MaxOffsetSeconds, MaxOffsetSeconds); }
}
