#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine
{
    // A small fixed pool of worker threads for one data-parallel loop at a time. The calling
    // thread works too, so a pool of zero workers (one core) simply runs the loop inline.
    // Each index runs exactly once; results are deterministic as long as fn(i) writes only
    // to slot i.
    class JobSystem
    {
    public:
        // workerCount < 0: one less than the hardware threads (at least zero).
        explicit JobSystem(int workerCount = -1);
        ~JobSystem();
        JobSystem(const JobSystem&) = delete;
        JobSystem& operator=(const JobSystem&) = delete;

        int WorkerCount() const { return static_cast<int>(workers.size()); }

        // Runs fn(0) .. fn(count - 1) and returns when all are done. Calls from several threads
        // take turns; a call from inside fn runs inline. The first exception thrown by fn is
        // rethrown here once the loop has finished.
        void ParallelFor(size_t count, const std::function<void(size_t)>& fn);

    private:
        void WorkerLoop();
        void RunChunks();

        std::vector<std::thread> workers;
        std::mutex callMutex;  // one loop at a time
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable done;
        const std::function<void(size_t)>* job = nullptr;
        size_t jobCount = 0;
        size_t chunkSize = 1;
        size_t nextIndex = 0;  // guarded by mutex
        int busyWorkers = 0;   // workers inside the current loop
        uint64_t generation = 0;
        std::exception_ptr failure;
        bool stopping = false;
    };
}
