#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

TEST(Event, CallsHandlersInSubscriptionOrderWithTheArguments)
{
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    // Names are appended, not a literal + a temporary, on which GCC 12 at -O3 warns falsely.
    event.Subscribe([&](int n, const std::string& s) { calls.push_back(std::string("a").append(std::to_string(n)).append(s)); });
    event.Subscribe([&](int n, const std::string& s) { calls.push_back(std::string("b").append(std::to_string(n)).append(s)); });
    event.Invoke(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Event, UnsubscribingDuringInvoke)
{
    struct Case
    {
        const char* Name;
        int Remover;  // which handler unsubscribes
        int Removed;  // whom
        // Handlers that ran in the first Invoke, in order: when 0 removes 2, this is 0, 1, because
        // 2 loses its turn.
        std::vector<int> FirstRun;
        std::vector<int> SecondRun;
    };
    // A handler removed before its turn is skipped; one removed after it ran still ran once.
    const Case cases[] = {
        {"itself", 1, 1, {0, 1, 2}, {0, 2}},
        {"a later one", 0, 2, {0, 1}, {0, 1}},
        {"an earlier one", 2, 0, {0, 1, 2}, {1, 2}},
        {"the middle one from the first", 0, 1, {0, 2}, {0, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Event<> event;
        std::vector<int> calls;
        // Captured by reference, since a handler may need an id that is handed out only after its
        // own lambda was made.
        SubscriptionId ids[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            ids[i] = event.Subscribe(
                [&, i]
                {
                    calls.push_back(i);
                    if (i == c.Remover)
                        event.Unsubscribe(ids[c.Removed]);
                });
        }
        event.Invoke();
        EXPECT_EQ(calls, c.FirstRun);
        EXPECT_EQ(event.SubscriberCount(), 2u);
        calls.clear();
        event.Invoke();
        EXPECT_EQ(calls, c.SecondRun);
    }
}

TEST(Event, HandlerUnsubscribingItselfKeepsItsCapturesAliveUntilItReturns)
{
    Event<> event;
    auto payload = std::make_shared<std::string>("still here");
    std::string seen;
    SubscriptionId id = 0;
    id = event.Subscribe(
        [&event, &id, &seen, payload]
        {
            event.Unsubscribe(id);
            seen = *payload;  // the closure must not be gone yet
        });
    // Drops the test's share, so the closure stored in the event alone keeps the string alive. If
    // Unsubscribe destroyed that closure at once, the handler would read freed memory.
    payload.reset();
    event.Invoke();
    EXPECT_EQ(seen, "still here");
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, HandlerSubscribedDuringInvokeRunsFromTheNextInvoke)
{
    Event<> event;
    int newcomerCalls = 0;
    int outerCalls = 0;
    event.Subscribe(
        [&]
        {
            // Subscribes on the first call only, so the second Invoke must run the newcomer
            // exactly once.
            if (++outerCalls == 1)
                event.Subscribe([&] { ++newcomerCalls; });
        });
    event.Invoke();
    EXPECT_EQ(newcomerCalls, 0);
    // The newcomer is counted as a subscriber at once, though it has not run yet.
    EXPECT_EQ(event.SubscriberCount(), 2u);
    event.Invoke();
    EXPECT_EQ(newcomerCalls, 1);
    EXPECT_EQ(outerCalls, 2);
}

TEST(Event, ClearAndNestedInvoke)
{
    Event<int> event;
    std::vector<int> calls;
    event.Subscribe(
        [&](int depth)
        {
            calls.push_back(depth);
            // Depth 0 invokes the event again from inside its own handler, and depth 1 clears it.
            // The calls record 0, then 1; the second handler would have added 11 in the inner call
            // and 10 in the outer one, but gets neither turn.
            if (depth == 0)
                event.Invoke(1);
            if (depth == 1)
                event.Clear();
        });
    event.Subscribe([&](int depth) { calls.push_back(10 + depth); });
    event.Invoke(0);
    // The inner call cleared the list: the outer call's second handler is skipped too.
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_FALSE(event.HasSubscribers());
    calls.clear();
    event.Invoke(0);
    EXPECT_TRUE(calls.empty());
}

TEST(Event, UnsubscribingUnknownIdsDoesNothing)
{
    Event<> event;
    int calls = 0;
    SubscriptionId id = event.Subscribe([&] { ++calls; });
    event.Unsubscribe(0);
    event.Unsubscribe(id + 100);
    event.Unsubscribe(id);
    // The id is already gone here, which must be as harmless as an unknown one.
    event.Unsubscribe(id);
    event.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(Subscription, ReleasesOnDestructionAndSurvivesTheEvent)
{
    int calls = 0;
    {
        Event<> event;
        {
            Subscription subscription(event, [&] { ++calls; });
            EXPECT_TRUE(subscription.Active());
            event.Invoke();
        }
        EXPECT_FALSE(event.HasSubscribers());
        event.Invoke();
        EXPECT_EQ(calls, 1);
    }

    // Outliving the event: releasing afterwards must not touch it.
    auto event = std::make_unique<Event<>>();
    Subscription late(*event, [&] { ++calls; });
    Subscription moved = std::move(late);
    // The moved-from object has let go, so its destructor cannot end the subscription that moved
    // now holds.
    EXPECT_FALSE(late.Active());
    EXPECT_TRUE(moved.Active());
    event->Invoke();
    // One call from the scope above and one from here: the move neither lost nor doubled the
    // handler.
    EXPECT_EQ(calls, 2);
    event.reset();
    moved.Release();
    EXPECT_FALSE(moved.Active());
}

TEST(Subscription, MoveAssignmentReleasesTheOldSubscription)
{
    Event<> first;
    Event<> second;
    int calls = 0;
    Subscription subscription(first, [&] { ++calls; });
    // The right side subscribes to second before the assignment releases first. Adding 10 instead
    // of 1 tells the handlers apart, so a total of 10 means that only the new one ran.
    subscription = Subscription(second, [&] { calls += 10; });
    EXPECT_FALSE(first.HasSubscribers());
    first.Invoke();
    second.Invoke();
    EXPECT_EQ(calls, 10);
}

TEST(Subscription, ReleasedFromInsideItsOwnHandler)
{
    Event<> event;
    int calls = 0;
    // Declared empty and filled by assignment, so that the handler's reference names an object
    // that is already constructed.
    Subscription subscription;
    subscription = Subscription(event,
                                [&]
                                {
                                    ++calls;
                                    subscription.Release();
                                });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}
