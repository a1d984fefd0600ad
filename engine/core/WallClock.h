#pragma once

#include <cstdint>
#include <optional>

namespace Engine
{
    // The calendar time the game reads (seconds since 1970, UTC). Game code asks this service
    // instead of the system clock, so a run can be moved in time: the command line shifts it by an
    // offset, tests shift or hold it.
    class WallClock
    {
    public:
        // Shifts past this are refused: a century either way covers every real use.
        static constexpr int64_t MaxOffsetSeconds = 100LL * 366 * 24 * 3600;

        explicit WallClock(int64_t offsetSeconds = 0) { SetOffset(offsetSeconds); }

        int64_t NowSeconds() const;
        int64_t Offset() const { return offset; }
        void SetOffset(int64_t seconds);
        void Advance(int64_t seconds);
        // Holds the clock at one moment (the offset still applies); Release lets it run again.
        void Hold(int64_t secondsSince1970) { held = secondsSince1970; }
        void Release() { held.reset(); }

    private:
        int64_t offset = 0;
        std::optional<int64_t> held;
    };
}
