#include "engine/core/SmallBlockPool.h"

#include <array>
#include <new>
#include <utility>

namespace Engine
{
    namespace
    {
        struct FreeBlock
        {
            FreeBlock* Next;
        };

        constexpr std::size_t ClassCount = SmallBlockPool::LargestBlock / SmallBlockPool::Granularity;

        struct FreeLists
        {
            std::array<FreeBlock*, ClassCount> Heads{};
            std::size_t Cached = 0;

            ~FreeLists()
            {
                for (FreeBlock*& head : Heads)
                    while (head != nullptr)
                        ::operator delete(std::exchange(head, head->Next));
                Cached = 0;
            }
        };

        // A per-thread allocator cache, not game state. Blocks freed while the thread ends (after
        // its lists are gone) go straight back to the heap.
        thread_local bool listsAlive = false;
        thread_local struct ListsHolder
        {
            FreeLists Lists;
            ListsHolder() { listsAlive = true; }
            ~ListsHolder() { listsAlive = false; }
        } holder;

        std::size_t ClassOf(std::size_t size) { return (size + SmallBlockPool::Granularity - 1) / SmallBlockPool::Granularity - 1; }
    }

    void* SmallBlockPool::Allocate(std::size_t size)
    {
        if (size == 0)
            size = 1;
        if (size > LargestBlock)
            return ::operator new(size);
        const std::size_t index = ClassOf(size);
        FreeLists& lists = holder.Lists;
        if (FreeBlock* block = lists.Heads[index])
        {
            lists.Heads[index] = block->Next;
            --lists.Cached;
            return block;
        }
        return ::operator new((index + 1) * Granularity);
    }

    void SmallBlockPool::Free(void* block, std::size_t size) noexcept
    {
        if (block == nullptr)
            return;
        if (size == 0)
            size = 1;
        if (size > LargestBlock || !listsAlive)
        {
            ::operator delete(block);
            return;
        }
        FreeLists& lists = holder.Lists;
        const std::size_t index = ClassOf(size);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->Next = lists.Heads[index];
        lists.Heads[index] = freed;
        ++lists.Cached;
    }

    std::size_t SmallBlockPool::CachedBlocks() { return listsAlive ? holder.Lists.Cached : 0; }
}
