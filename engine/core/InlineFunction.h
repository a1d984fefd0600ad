#pragma once

#include "engine/core/SmallBlockPool.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine
{
    template <class Signature, std::size_t Capacity = 48>
    class InlineFunction;

    // A copyable callable like std::function that keeps captures of up to Capacity bytes inside
    // itself and takes larger ones from the small-block pool, so callbacks made during play do
    // not reach the heap.
    template <class R, class... Args, std::size_t Capacity>
    class InlineFunction<R(Args...), Capacity>
    {
    public:
        InlineFunction() noexcept = default;
        InlineFunction(std::nullptr_t) noexcept {}

        template <class F, class D = std::decay_t<F>,
                  class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
        InlineFunction(F&& callable)
        {
            if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
            {
                if (!callable)
                    return;
            }
            if constexpr (FitsInline<D>)
            {
                ::new (static_cast<void*>(storage)) D(std::forward<F>(callable));
                ops = &InlineOps<D>;
            }
            else
            {
                void* block = SmallBlockPool::Allocate(sizeof(D));
                try
                {
                    ::new (block) D(std::forward<F>(callable));
                }
                catch (...)
                {
                    SmallBlockPool::Free(block, sizeof(D));
                    throw;
                }
                *reinterpret_cast<void**>(storage) = block;
                ops = &PooledOps<D>;
            }
        }

        InlineFunction(const InlineFunction& other)
        {
            if (other.ops != nullptr)
            {
                other.ops->Copy(other.storage, storage);
                ops = other.ops;
            }
        }
        InlineFunction(InlineFunction&& other) noexcept
        {
            if (other.ops != nullptr)
            {
                other.ops->Move(other.storage, storage);
                ops = std::exchange(other.ops, nullptr);
            }
        }
        InlineFunction& operator=(const InlineFunction& other)
        {
            if (this != &other)
            {
                InlineFunction copy(other);
                *this = std::move(copy);
            }
            return *this;
        }
        InlineFunction& operator=(InlineFunction&& other) noexcept
        {
            if (this != &other)
            {
                Reset();
                if (other.ops != nullptr)
                {
                    other.ops->Move(other.storage, storage);
                    ops = std::exchange(other.ops, nullptr);
                }
            }
            return *this;
        }
        InlineFunction& operator=(std::nullptr_t) noexcept
        {
            Reset();
            return *this;
        }
        ~InlineFunction() { Reset(); }

        explicit operator bool() const noexcept { return ops != nullptr; }
        friend bool operator==(const InlineFunction& function, std::nullptr_t) noexcept { return function.ops == nullptr; }
        R operator()(Args... args) const
        {
            if (ops == nullptr)
                throw std::bad_function_call();
            return ops->Invoke(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
        }

    private:
        template <class T>
        struct IsStdFunction : std::false_type
        {
        };
        template <class S>
        struct IsStdFunction<std::function<S>> : std::true_type
        {
        };

        struct Ops
        {
            R (*Invoke)(unsigned char* storage, Args&&... args);
            void (*Copy)(const unsigned char* from, unsigned char* to);
            void (*Move)(unsigned char* from, unsigned char* to) noexcept;
            void (*Destroy)(unsigned char* storage) noexcept;
        };

        template <class D>
        static constexpr bool FitsInline = sizeof(D) <= Capacity &&
                                           alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

        template <class D>
        static D* InlineObject(unsigned char* storage)
        {
            return std::launder(reinterpret_cast<D*>(storage));
        }
        template <class D>
        static D* PooledObject(const unsigned char* storage)
        {
            return static_cast<D*>(*reinterpret_cast<void* const*>(storage));
        }

        template <class D>
        static constexpr Ops InlineOps{
            [](unsigned char* s, Args&&... args) -> R { return std::invoke(*InlineObject<D>(s), std::forward<Args>(args)...); },
            [](const unsigned char* from, unsigned char* to)
            { ::new (static_cast<void*>(to)) D(*InlineObject<D>(const_cast<unsigned char*>(from))); },
            [](unsigned char* from, unsigned char* to) noexcept
            {
                D* source = InlineObject<D>(from);
                ::new (static_cast<void*>(to)) D(std::move(*source));
                source->~D();
            },
            [](unsigned char* s) noexcept { InlineObject<D>(s)->~D(); },
        };

        template <class D>
        static constexpr Ops PooledOps{
            [](unsigned char* s, Args&&... args) -> R { return std::invoke(*PooledObject<D>(s), std::forward<Args>(args)...); },
            [](const unsigned char* from, unsigned char* to)
            {
                void* block = SmallBlockPool::Allocate(sizeof(D));
                try
                {
                    ::new (block) D(*PooledObject<D>(from));
                }
                catch (...)
                {
                    SmallBlockPool::Free(block, sizeof(D));
                    throw;
                }
                *reinterpret_cast<void**>(to) = block;
            },
            [](unsigned char* from, unsigned char* to) noexcept
            { *reinterpret_cast<void**>(to) = std::exchange(*reinterpret_cast<void**>(from), nullptr); },
            [](unsigned char* s) noexcept
            {
                D* object = PooledObject<D>(s);
                object->~D();
                SmallBlockPool::Free(object, sizeof(D));
            },
        };

        void Reset() noexcept
        {
            if (ops != nullptr)
                std::exchange(ops, nullptr)->Destroy(storage);
        }

        alignas(std::max_align_t) unsigned char storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
        const Ops* ops = nullptr;
    };
}
