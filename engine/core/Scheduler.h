#pragma once

#include "engine/core/Routine.h"

#include <vector>

namespace Engine
{
    class Component;
    class Time;

    // Runs the started routines of one world once per frame, after the components' Update.
    class Scheduler
    {
    public:
        explicit Scheduler(const Time& time);
        ~Scheduler();
        Scheduler(const Scheduler&) = delete;
        Scheduler& operator=(const Scheduler&) = delete;

        // Runs the routine at once up to its first wait. An empty routine, or one whose owner is not
        // active and enabled, is not started and yields an invalid handle.
        RoutineHandle Start(Component* owner, Routine routine);
        void Stop(RoutineHandle handle);
        void StopAll(Component* owner);
        bool IsRunning(RoutineHandle handle) const;
        size_t RunningCount() const { return running; }

        // Resumes every routine whose wait is over. Routines started during the tick wait for the next.
        void Tick();
        void Clear();

        const Time& Clock() const { return time; }

        // The scheduler resuming a routine on this thread right now, if any.
        static Scheduler* Running() { return current; }
        // Gives the routine being resumed the condition of its next WaitUntil.
        void SetCurrentCondition(RoutineCondition condition);

    private:
        friend class Routine;
        friend struct WaitRoutine;
        struct Slot
        {
            Routine::Handle Coroutine;
            Component* Owner = nullptr;
            uint32_t Generation = 1;
            bool Active = false;
            bool Resuming = false;
            bool StopRequested = false;
            RoutineHandle Waiter;        // a routine awaiting this one's end
            int32_t OwnerPrevious = -1;  // the owner's routines, linked through their slots
            int32_t OwnerNext = -1;
        };

        RoutineHandle Allocate(Component* owner, Routine::Handle coroutine);
        // Lets the waiter resume in the same frame the awaited routine ends.
        void SetWaiter(RoutineHandle awaited, RoutineHandle waiter);
        RoutineHandle Current() const;
        void Resume(uint32_t index);
        void Release(uint32_t index);
        bool IsDue(const Slot& slot) const;

        const Time& time;
        std::vector<Slot> slots;
        std::vector<uint32_t> freeSlots;
        std::vector<uint32_t> releasedSlots;  // freed this tick, reusable after it
        int32_t resumingIndex = -1;
        std::vector<uint32_t> order;  // start order of live routines
        static thread_local Scheduler* current;
        size_t running = 0;
    };
}
