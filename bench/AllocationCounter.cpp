#include "bench/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<long> allocations{0};
    std::atomic<int> toTrace{0};
    thread_local bool tracing = false;
    std::atomic<bool> tracePaused{false};

    void Trace()
    {
        if (tracing || tracePaused.load(std::memory_order_relaxed) || toTrace.load(std::memory_order_relaxed) <= 0)
            return;
        tracing = true;  // backtrace may allocate the first time
        toTrace.fetch_sub(1, std::memory_order_relaxed);
        void* frames[24];
        const int depth = backtrace(frames, 24);
        static const char separator[] = "--- allocation\n";
        (void)!write(2, separator, sizeof(separator) - 1);
        backtrace_symbols_fd(frames, depth, 2);
        tracing = false;
    }

    void* Allocate(std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        Trace();
        // malloc(0) may return null, which operator new would take for exhausted memory.
        return std::malloc(size == 0 ? 1 : size);
    }
}

namespace Bench
{
    long Allocations() { return allocations.load(std::memory_order_relaxed); }
    void CountAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }
    void TraceAllocations(int count) { toTrace.store(count, std::memory_order_relaxed); }
    void PauseTrace(bool paused) { tracePaused.store(paused, std::memory_order_relaxed); }
}

void* operator new(std::size_t size)
{
    if (void* memory = Allocate(size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
