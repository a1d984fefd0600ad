#include "engine/core/WallClock.h"

#include <algorithm>
#include <chrono>

namespace Engine
{
    int64_t WallClock::NowSeconds() const
    {
        int64_t base =
            held ? *held : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        return base + offset;
    }

    void WallClock::SetOffset(int64_t seconds) { offset = std::clamp(seconds, -MaxOffsetSeconds, MaxOffsetSeconds); }
}
