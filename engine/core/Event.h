#pragma once

#include "engine/core/InlineFunction.h"
#include "engine/core/PoolAllocator.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{
    // Identifies one subscription of one event; 0 means none.
    using SubscriptionId = uint64_t;

    // Multicast event. Invocation calls the handlers subscribed when it began, in order;
    // handlers may subscribe, unsubscribe (themselves or others) or destroy objects during
    // the call. Removed slots are compacted once the outermost invocation has ended.
    template <class... Args>
    class Event
    {
    public:
        using Handler = InlineFunction<void(Args...)>;

        Event() = default;
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

        SubscriptionId Subscribe(Handler handler)
        {
            SubscriptionId id = ++lastId;
            slots.push_back(Slot{id, MakePooledShared<Handler>(std::move(handler))});
            ++liveCount;
            return id;
        }

        // Unsubscribing an unknown or already removed id does nothing.
        void Unsubscribe(SubscriptionId id)
        {
            if (id == 0)
                return;
            for (auto& slot : slots)
            {
                if (slot.Id == id)
                {
                    slot.Id = 0;
                    --liveCount;
                    if (depth == 0)
                        slot.Callback = nullptr;
                    break;
                }
            }
            if (depth == 0)
                Compact();
        }

        void Invoke(Args... args)
        {
            ++depth;
            const size_t count = slots.size();
            for (size_t i = 0; i < count; ++i)
            {
                if (slots[i].Id == 0)
                    continue;
                // Hold the closure: the handler may unsubscribe itself or grow the list.
                std::shared_ptr<Handler> callback = slots[i].Callback;
                (*callback)(args...);
            }
            if (--depth == 0)
                Compact();
        }

        // Room for this many subscribers, for an event of a fresh object whose listeners come later.
        void Reserve(size_t count) { slots.reserve(count); }

        bool HasSubscribers() const { return liveCount > 0; }
        const std::shared_ptr<char>& Lifetime() const { return lifetime; }
        size_t SubscriberCount() const { return liveCount; }

        void Clear()
        {
            for (auto& slot : slots)
                slot.Id = 0;
            liveCount = 0;
            if (depth == 0)
                Compact();
        }

    private:
        struct Slot
        {
            SubscriptionId Id;
            std::shared_ptr<Handler> Callback;
        };

        void Compact()
        {
            std::erase_if(slots, [](const Slot& slot) { return slot.Id == 0; });
        }

        std::vector<Slot> slots;
        std::shared_ptr<char> lifetime = std::make_shared<char>(0);
        SubscriptionId lastId = 0;
        size_t liveCount = 0;
        int depth = 0;
    };

    // Unsubscribes on destruction; for members whose subscriptions end with their owner.
    class Subscription
    {
    public:
        Subscription() = default;
        template <class... Args>
        Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
            : target(&event), alive(event.Lifetime()), id(event.Subscribe(std::move(handler))),
              unsubscribe([](void* source, SubscriptionId which) { static_cast<Event<Args...>*>(source)->Unsubscribe(which); })
        {
        }
        Subscription(Subscription&& other) noexcept
            : target(std::exchange(other.target, nullptr)), alive(std::move(other.alive)), id(std::exchange(other.id, 0)),
              unsubscribe(std::exchange(other.unsubscribe, nullptr))
        {
        }
        Subscription& operator=(Subscription&& other) noexcept
        {
            if (this != &other)
            {
                Release();
                target = std::exchange(other.target, nullptr);
                alive = std::move(other.alive);
                id = std::exchange(other.id, 0);
                unsubscribe = std::exchange(other.unsubscribe, nullptr);
            }
            return *this;
        }
        ~Subscription() { Release(); }

        void Release()
        {
            if (unsubscribe != nullptr && !alive.expired())
                unsubscribe(target, id);
            target = nullptr;
            alive.reset();
            id = 0;
            unsubscribe = nullptr;
        }
        bool Active() const { return unsubscribe != nullptr; }

    private:
        // The event type is forgotten here; unsubscribe remembers it.
        void* target = nullptr;
        std::weak_ptr<char> alive;
        SubscriptionId id = 0;
        void (*unsubscribe)(void*, SubscriptionId) = nullptr;
    };
}
