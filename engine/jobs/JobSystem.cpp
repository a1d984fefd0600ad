#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <exception>

namespace Engine
{
    namespace
    {
        // True on a worker for its whole life and on a caller while it runs chunks, so a nested
        // ParallelFor runs inline instead of waiting on a callMutex its own loop holds.
        thread_local bool insideJob = false;
    }

    JobSystem::JobSystem(int workerCount)
    {
        if (workerCount < 0)
            workerCount = std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
#ifdef __EMSCRIPTEN__
        // The browser build is single-threaded (no shared memory without cross-origin isolation).
        workerCount = 0;
#endif
        workers.reserve(static_cast<size_t>(workerCount));
        for (int i = 0; i < workerCount; ++i)
            workers.emplace_back([this] { WorkerLoop(); });
    }

    JobSystem::~JobSystem()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    void JobSystem::RunChunks()
    {
        // Chunks are claimed under the lock: loops here are coarse, the lock is cheap beside them.
        for (;;)
        {
            size_t begin;
            size_t end;
            {
                std::lock_guard lock(mutex);
                // A stored failure stops further claims, so later indices are skipped, while
                // chunks already claimed elsewhere run on.
                if (nextIndex >= jobCount || failure)
                    return;
                begin = nextIndex;
                end = std::min(jobCount, begin + chunkSize);
                nextIndex = end;
            }
            try
            {
                for (size_t i = begin; i < end; ++i)
                    (*job)(i);
            }
            catch (...)
            {
                std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }

    void JobSystem::WorkerLoop()
    {
        insideJob = true;
        uint64_t seen = 0;
        for (;;)
        {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || generation != seen; });
                if (stopping)
                    return;
                seen = generation;
                // Raised under the same lock that read the generation, so ParallelFor cannot see
                // zero while this worker holds a chunk.
                ++busyWorkers;
            }
            RunChunks();
            {
                std::lock_guard lock(mutex);
                --busyWorkers;
            }
            done.notify_all();
        }
    }

    void JobSystem::ParallelFor(size_t count, const std::function<void(size_t)>& fn)
    {
        if (count == 0)
            return;
        if (workers.empty() || count == 1 || insideJob)
        {
            for (size_t i = 0; i < count; ++i)
                fn(i);
            return;
        }

        std::lock_guard call(callMutex);
        {
            std::lock_guard lock(mutex);
            job = &fn;
            jobCount = count;
            nextIndex = 0;
            failure = nullptr;
            // About four chunks per thread evens out uneven items without much locking.
            const size_t threads = workers.size() + 1;
            // With 3 workers and 100 items, 100 / (4 * 4) gives chunks of 6 and a last one of 4;
            // 10 items would give 0, hence the minimum of 1.
            chunkSize = std::max<size_t>(1, count / (threads * 4));
            ++generation;
        }
        wake.notify_all();

        insideJob = true;
        RunChunks();
        insideJob = false;

        std::exception_ptr error;
        {
            // Every index is claimed; wait for workers still finishing theirs.
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return busyWorkers == 0; });
            job = nullptr;
            jobCount = 0;
            error = failure;
            failure = nullptr;
        }
        if (error)
            std::rethrow_exception(error);
    }
}
