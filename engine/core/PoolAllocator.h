#pragma once

#include "engine/core/SmallBlockPool.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Engine
{
    // A standard allocator over the small-block pool, for std::allocate_shared and containers of
    // short-lived objects.
    template <class T>
    struct PoolAllocator
    {
        using value_type = T;

        PoolAllocator() noexcept = default;
        template <class U>
        PoolAllocator(const PoolAllocator<U>&) noexcept
        {
        }

        T* allocate(std::size_t count)
        {
            if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
                return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
            else
                return static_cast<T*>(SmallBlockPool::Allocate(count * sizeof(T)));
        }
        void deallocate(T* block, std::size_t count) noexcept
        {
            if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
                ::operator delete(block, std::align_val_t(alignof(T)));
            else
                SmallBlockPool::Free(block, count * sizeof(T));
        }

        template <class U>
        bool operator==(const PoolAllocator<U>&) const noexcept
        {
            return true;
        }
    };

    // std::make_shared, with the object and its count taken from the pool.
    template <class T, class... Args>
    std::shared_ptr<T> MakePooledShared(Args&&... args)
    {
        return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
    }
}
