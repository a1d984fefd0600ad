/*
 * Checks the random, shuffle, layer mask and wait helpers. The random helpers take no generator as
 * an argument: the shuffle test shows that the draws follow the seed of the World built
 * beforehand. That is why tests that draw keep a local world alive even though they never mention
 * it again. Even spread is checked by counting many draws against a tolerance.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/foundation/Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <vector>

namespace
{
    class Host : public Engine::Component
    {
    };

    Engine::Routine Sleep(float seconds) { co_await Engine::WaitSeconds{seconds}; }
}

TEST(Extensions, RandomBoolClampsTheProbability)
{
    Engine::World world{11};
    struct Case
    {
        float probability;
        bool always;
    };
    // Values outside 0 to 1 have to act like the nearest end, and at the ends not one of the 2000
    // draws may go the other way.
    for (const Case& c : {Case{1.5f, true}, Case{1.0f, true}, Case{0.0f, false}, Case{-1.0f, false}})
    {
        int hits = 0;
        for (int i = 0; i < 2000; ++i)
            hits += Extensions::RandomBool(c.probability) ? 1 : 0;
        EXPECT_EQ(hits, c.always ? 2000 : 0) << "probability " << c.probability;
    }
    int hits = 0;
    for (int i = 0; i < 4000; ++i)
        hits += Extensions::RandomBool(0.25f) ? 1 : 0;
    // 4000 draws at 0.25 give 1000 on average with a standard deviation of about 27, so 120 leaves
    // ample room for chance.
    EXPECT_NEAR(hits, 1000, 120);
}

TEST(Extensions, GetRandomOfAnEmptyCollectionIsTheDefault)
{
    Engine::World world{12};
    EXPECT_EQ(Extensions::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(Extensions::GetRandom(std::vector<Engine::GameObject*>{}), nullptr);
    EXPECT_EQ(Extensions::GetRandom(std::vector<glm::vec3>{}), glm::vec3(0.0f));
}

TEST(Extensions, GetRandomReachesEveryElement)
{
    Engine::World world{13};
    const std::vector<int> items = {10, 20, 30, 40};
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i)
        ++seen[Extensions::GetRandom(items)];
    ASSERT_EQ(seen.size(), items.size()) << "only elements are drawn, the last one included";
    for (int item : items)
        EXPECT_NEAR(seen[item], 1000, 150) << item;
}

TEST(Extensions, IncludesComparesAsASigned32BitMask)
{
    struct Case
    {
        int32_t mask;
        int layer;
        bool included;
    };
    // Layer 31 is the sign bit: masking -1 or INT32_MIN with it gives a negative number, which has
    // to read as not included. Layer 30 of -1 gives a positive number and is included.
    const Case cases[] = {
        {1 << 8, 8, true},      {1 << 8, 7, false},       {0, 0, false},         {-1, 0, true},        {-1, 30, true}, {-1, 31, false},
        {INT32_MIN, 31, false}, {INT32_MIN | 1, 0, true}, {~(1 << 6), 6, false}, {~(1 << 6), 7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::Includes(c.mask, c.layer), c.included) << "mask " << c.mask << ", layer " << c.layer;
}

TEST(Extensions, ShuffleIsAPermutationReproducibleFromTheSeed)
{
    std::vector<int> original(20);
    std::iota(original.begin(), original.end(), 0);
    auto shuffled = [&](uint64_t seed)
    {
        // A new world for each call starts the draws afresh, so equal seeds can be compared.
        Engine::World world{seed};
        std::vector<int> list = original;
        std::vector<int>& result = Extensions::Shuffle(list);
        EXPECT_EQ(&result, &list) << "the same list comes back";
        return list;
    };
    std::vector<int> first = shuffled(42);
    EXPECT_EQ(first, shuffled(42));
    EXPECT_NE(first, shuffled(43));
    EXPECT_NE(first, original);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings back the original, so no element was lost or doubled.
    EXPECT_EQ(sorted, original);

    Engine::World world{5};
    std::vector<int> empty;
    std::vector<int> single = {7};
    EXPECT_TRUE(Extensions::Shuffle(empty).empty());
    EXPECT_EQ(Extensions::Shuffle(single), std::vector<int>{7});
}

TEST(Extensions, ShuffleDrawsEveryOrderEvenly)
{
    // A biased swap (drawing k from the whole list each time) favours some orders of three.
    Engine::World world{77};
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i)
    {
        // Each round starts from the same order; shuffling the previous result further would even
        // out a bias and hide it.
        std::vector<int> list = {0, 1, 2};
        ++orders[Extensions::Shuffle(list)];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count, 1000, 130);
}

TEST(Extensions, WaitAllEndsWhenTheLastRoutineHasEnded)
{
    Engine::World world{1};
    Host* host = world.CreateGameObject("Host")->AddComponent<Host>();
    double doneAt = -1.0;
    // Everything is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while captures stay behind in the lambda object.
    auto waiter = [](Engine::Component* owner, Engine::World& w, double& done) -> Engine::Routine
    {
        std::vector<Engine::Routine> routines;
        // The longer wait comes first, so waiting only for the last entry of the list would end
        // too early, at 0.25 s.
        routines.push_back(Sleep(0.5f));
        routines.push_back(Sleep(0.25f));
        co_await Extensions::WaitAll(owner, std::move(routines));
        done = w.GetTime().TimeSinceStart();
    };
    host->StartRoutine(waiter(host, world, doneAt));
    for (int i = 0; i < 64 && doneAt < 0.0; ++i)
        world.Step(1.0f / 64.0f);
    EXPECT_GE(doneAt, 0.5);
    // Two frames of slack allow for resuming late, but running the waits one after the other would
    // take 0.75 s and fail.
    EXPECT_LE(doneAt, 0.5 + 2.0 / 64.0);
}
