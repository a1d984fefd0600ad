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
        enum class ListsState : unsigned char
        {
            Unborn,
            Alive,
            Gone,
        };
        thread_local ListsState listsState = ListsState::Unborn;
        thread_local struct ListsHolder
        {
            FreeLists Lists;
            ListsHolder() { listsState = ListsState::Alive; }
            ~ListsHolder() { listsState = ListsState::Gone; }
        } holder;

        // This thread's lists; the first use makes them. None once the thread is ending.
        FreeLists* ThreadLists() { return listsState == ListsState::Gone ? nullptr : &holder.Lists; }

        std::size_t ClassOf(std::size_t size) { return (size + SmallBlockPool::Granularity - 1) / SmallBlockPool::Granularity - 1; }
    }

    void* SmallBlockPool::Allocate(std::size_t size)
    {
        if (size == 0)
            size = 1;
        FreeLists* lists = size <= LargestBlock ? ThreadLists() : nullptr;
        if (lists == nullptr)
            return ::operator new(size);
        const std::size_t index = ClassOf(size);
        if (FreeBlock* block = lists->Heads[index])
        {
            lists->Heads[index] = block->Next;
            --lists->Cached;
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
        FreeLists* lists = size <= LargestBlock ? ThreadLists() : nullptr;
        if (lists == nullptr)
        {
            ::operator delete(block);
            return;
        }
        const std::size_t index = ClassOf(size);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->Next = lists->Heads[index];
        lists->Heads[index] = freed;
        ++lists->Cached;
    }

    std::size_t SmallBlockPool::CachedBlocks()
    {
        const FreeLists* lists = ThreadLists();
        return lists != nullptr ? lists->Cached : 0;
    }
}
