#pragma once

// Counts every allocation through the global operator new (this executable replaces it), so a
// benchmark can show a loop allocates nothing once warmed up.
namespace Bench
{
    long Allocations();
    // For allocators that bypass operator new (Bullet's hook).
    void CountAllocation();
    // Prints the call stack of each of the next `count` allocations to stderr: where a loop
    // that should not allocate does.
    void TraceAllocations(int count);
    // While paused, allocations are counted but not traced: a measure that counts some of them
    // apart traces only the rest.
    void PauseTrace(bool paused);
}
