#pragma once

#include <cstddef>

namespace Engine
{
    // Recycles small blocks by size, so objects that come and go during play (routine frames,
    // tweens, event handlers) stop reaching the heap once their sizes have been seen. Each thread
    // keeps its own free lists; a block may be freed on another thread than the one that made it.
    class SmallBlockPool
    {
    public:
        static constexpr std::size_t Granularity = 16;
        static constexpr std::size_t LargestBlock = 4096;  // larger requests go to the heap

        static void* Allocate(std::size_t size);
        // size must be the one given to Allocate.
        static void Free(void* block, std::size_t size) noexcept;
        // Blocks held for reuse by this thread.
        static std::size_t CachedBlocks();
    };
}
