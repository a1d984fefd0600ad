/*
 * Checks the thread pool behind ParallelFor: each index runs once, results equal those of a serial
 * loop, and the call returns only when its items are done. It also covers the harder uses, namely
 * loops started inside a loop, items that throw and two threads sharing one pool. Pools of
 * different sizes are used, including one with no workers, where the calling thread has to do the
 * work.
 */
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

using Engine::JobSystem;

TEST(JobSystemTest, EveryIndexRunsExactlyOnce)
{
    for (int workers : {0, 1, 3, 8})
    {
        JobSystem jobs(workers);
        EXPECT_EQ(jobs.WorkerCount(), workers);
        // Covers an empty loop, fewer items than workers (7 against 8) and a large count that does
        // not divide evenly.
        for (size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{1000}, size_t{100003}})
        {
            SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(count) + " items");
            std::vector<std::atomic<int>> hits(count);
            // Relaxed order is enough for counting, as the totals are read only after ParallelFor
            // has returned.
            jobs.ParallelFor(count, [&](size_t i) { hits[i].fetch_add(1, std::memory_order_relaxed); });
            // Mismatches are counted so that a broken loop reports one failure and not thousands.
            size_t wrong = 0;
            for (const auto& hit : hits)
                wrong += hit.load() != 1;
            EXPECT_EQ(wrong, 0u);
        }
    }
}

TEST(JobSystemTest, ResultsMatchTheSerialLoopRunAfterRun)
{
    auto work = [](size_t i) { return std::sin(static_cast<double>(i)) * std::sqrt(static_cast<double>(i + 1)); };
    std::vector<double> serial(5000);
    for (size_t i = 0; i < serial.size(); ++i)
        serial[i] = work(i);
    JobSystem jobs(3);
    for (int run = 0; run < 20; ++run)
    {
        std::vector<double> parallel(serial.size());
        jobs.ParallelFor(parallel.size(), [&](size_t i) { parallel[i] = work(i); });
        // Exact comparison of doubles works because each element is computed alone; no sum depends
        // on the order in which threads finish.
        ASSERT_EQ(parallel, serial) << "run " << run;
    }
}

TEST(JobSystemTest, UsesTheWorkersWhenThereAreAny)
{
    JobSystem jobs(2);
    std::mutex mutex;
    std::vector<std::thread::id> seen;
    // Slow items so every thread gets to claim some.
    jobs.ParallelFor(64,
                     [&](size_t)
                     {
                         // The sleep stays outside the lock, otherwise the items would run one
                         // after another.
                         std::this_thread::sleep_for(std::chrono::milliseconds(2));
                         std::lock_guard lock(mutex);
                         if (std::find(seen.begin(), seen.end(), std::this_thread::get_id()) == seen.end())
                             seen.push_back(std::this_thread::get_id());
                     });
    // Asks for two threads, not for every one, since the scheduler decides who gets items.
    EXPECT_GE(seen.size(), 2u);
}

TEST(JobSystemTest, NestedLoopRunsInlineInsteadOfDeadlocking)
{
    JobSystem jobs(2);
    std::vector<std::atomic<int>> hits(16 * 16);
    // If the inner call waited for workers that are all busy with outer items, neither loop could
    // finish. Each pair has its own slot from 0 to 255.
    jobs.ParallelFor(16, [&](size_t outer) { jobs.ParallelFor(16, [&](size_t inner) { hits[outer * 16 + inner]++; }); });
    for (const auto& hit : hits)
        EXPECT_EQ(hit.load(), 1);
}

TEST(JobSystemTest, ExceptionReachesTheCallerAndThePoolCarriesOn)
{
    for (int workers : {0, 2})
    {
        JobSystem jobs(workers);
        EXPECT_THROW(jobs.ParallelFor(100,
                                      [](size_t i)
                                      {
                                          if (i == 37)
                                              throw std::runtime_error("item 37");
                                      }),
                     std::runtime_error);
        std::atomic<int> sum{0};
        // A second loop on the same pool must run in full and not throw the old exception again; 0
        // + 1 + ... + 99 is 4950.
        jobs.ParallelFor(100, [&](size_t i) { sum += static_cast<int>(i); });
        EXPECT_EQ(sum.load(), 4950);
    }
}

TEST(JobSystemTest, CallersOnTwoThreadsTakeTurns)
{
    JobSystem jobs(2);
    std::vector<int> first(20000, 0);
    std::vector<int> second(20000, 0);
    std::thread other(
        [&]
        {
            for (int run = 0; run < 20; ++run)
                jobs.ParallelFor(second.size(), [&](size_t i) { second[i] += 1; });
        });
    for (int run = 0; run < 20; ++run)
        jobs.ParallelFor(first.size(), [&](size_t i) { first[i] += 2; });
    // The other thread writes to second, so it must be finished before the sums are read.
    other.join();
    EXPECT_EQ(std::accumulate(first.begin(), first.end(), 0), 20000 * 40);
    EXPECT_EQ(std::accumulate(second.begin(), second.end(), 0), 20000 * 20);
}
