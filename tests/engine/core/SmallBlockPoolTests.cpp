#include "tests/engine/core/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Routine.h"
#include "engine/core/SmallBlockPool.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

using namespace Engine;

namespace
{
    class Host : public Component
    {
    };

    Routine WaitFrames(int frames, int* ended)
    {
        for (int i = 0; i < frames; ++i)
            co_await WaitFrame{};
        ++*ended;
    }
}

TEST(SmallBlockPool, HandsFreedBlocksBackBySizeClass)
{
    void* first = SmallBlockPool::Allocate(40);
    const size_t cached = SmallBlockPool::CachedBlocks();
    SmallBlockPool::Free(first, 40);
    EXPECT_EQ(SmallBlockPool::CachedBlocks(), cached + 1);
    // Any size of the same 16-byte class gets the same block back; another class does not.
    void* other = SmallBlockPool::Allocate(64);
    EXPECT_NE(other, first);
    void* again = SmallBlockPool::Allocate(33);
    EXPECT_EQ(again, first);
    SmallBlockPool::Free(again, 33);
    SmallBlockPool::Free(other, 64);
    // Blocks over the largest class are not kept.
    const size_t before = SmallBlockPool::CachedBlocks();
    SmallBlockPool::Free(SmallBlockPool::Allocate(SmallBlockPool::LargestBlock + 1), SmallBlockPool::LargestBlock + 1);
    EXPECT_EQ(SmallBlockPool::CachedBlocks(), before);
}

TEST(InlineFunction, SmallAndLargeCapturesCopyMoveAndCall)
{
    auto counter = std::make_shared<int>(0);
    std::array<int, 32> big{};  // 128 bytes: kept in a pooled block
    big[31] = 7;
    using Function = InlineFunction<int(int)>;
    Function small = [counter](int x) { return ++*counter + x; };
    Function large = [counter, big](int x) { return ++*counter + x + big[31]; };
    EXPECT_EQ(small(10), 11);
    EXPECT_EQ(large(10), 19);

    Function copy = large;  // its own block: both keep working
    Function moved = std::move(small);
    EXPECT_FALSE(small);
    EXPECT_EQ(copy(0), 10);
    EXPECT_EQ(large(0), 11);
    EXPECT_EQ(moved(0), 5);
    EXPECT_EQ(counter.use_count(), 4);
    copy = nullptr;
    large = moved;
    EXPECT_EQ(counter.use_count(), 3);
    EXPECT_EQ(large(1), 7);
}

TEST(InlineFunction, EmptyCallablesStayEmpty)
{
    std::function<void()> none;
    void (*nothing)() = nullptr;
    InlineFunction<void()> fromFunction = none;
    InlineFunction<void()> fromPointer = nothing;
    InlineFunction<void()> fromNull = nullptr;
    EXPECT_FALSE(fromFunction);
    EXPECT_FALSE(fromPointer);
    EXPECT_FALSE(fromNull);
    EXPECT_TRUE(fromNull == nullptr);
    EXPECT_THROW(fromNull(), std::bad_function_call);
    std::function<void()> some = [] {};
    EXPECT_TRUE(InlineFunction<void()>(some));
}

// A routine's frame goes back to the pool when it ends and the next routine of its kind reuses it.
TEST_F(WorldFixture, EndedRoutineFramesAreReused)
{
    Host& host = *world.CreateGameObject("Host")->AddComponent<Host>();
    int ended = 0;
    host.StartRoutine(WaitFrames(1, &ended));
    world.Step(0.016f);
    world.Step(0.016f);
    ASSERT_EQ(ended, 1);
    const size_t cached = SmallBlockPool::CachedBlocks();
    ASSERT_GT(cached, 0u);
    host.StartRoutine(WaitFrames(1, &ended));
    EXPECT_EQ(SmallBlockPool::CachedBlocks(), cached - 1);
    // A stopped routine's frame is returned as well.
    RoutineHandle stopped = host.StartRoutine(WaitFrames(100, &ended));
    const size_t running = SmallBlockPool::CachedBlocks();
    host.StopRoutine(stopped);
    EXPECT_EQ(SmallBlockPool::CachedBlocks(), running + 1);
}
