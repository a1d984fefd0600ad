#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine
{
    void Routine::promise_type::unhandled_exception()
    {
        try
        {
            // Rethrows the exception in flight so that the typed handlers can read it. Once it is
            // logged, the coroutine reaches its final suspend and Resume treats it as finished,
            // waking its waiter.
            throw;
        }
        catch (const std::exception& error)
        {
            Log::Error(std::string("Routine failed: ") + error.what());
        }
        catch (...)
        {
            Log::Error("Routine failed with an unknown exception");
        }
    }

    bool Routine::Awaiter::await_suspend(Handle parent)
    {
        Scheduler* scheduler = parent.promise().Owner;
        // The parent's owner is found through the slot that runs it.
        RoutineHandle child = scheduler->Start(nullptr, std::move(*Child));
        // Start has already run the child up to its first wait. If it ended there, or could not
        // start, returning false lets the parent carry on without suspending.
        if (!scheduler->IsRunning(child))
            return false;
        parent.promise().Wait = RoutineWait::Routine;
        parent.promise().WaitFor = child;
        parent.promise().OwnsWaitFor = true;
        scheduler->SetWaiter(child, scheduler->Current());
        return true;
    }

    void WaitSeconds::await_suspend(Routine::Handle h) const
    {
        auto& promise = h.promise();
        promise.Wait = RoutineWait::ScaledSeconds;
        promise.ResumeAt = promise.Owner->Clock().TimeSinceStart() + Seconds;
    }

    void WaitRealSeconds::await_suspend(Routine::Handle h) const
    {
        auto& promise = h.promise();
        promise.Wait = RoutineWait::RealSeconds;
        promise.ResumeAt = promise.Owner->Clock().UnscaledTimeSinceStart() + Seconds;
    }

    bool WaitRoutine::await_suspend(Routine::Handle h) const
    {
        if (!h.promise().Owner->IsRunning(Target))
            return false;
        // OwnsWaitFor stays false, as Resume left it, so stopping this routine does not stop the
        // awaited one.
        h.promise().Wait = RoutineWait::Routine;
        h.promise().WaitFor = Target;
        h.promise().Owner->SetWaiter(Target, h.promise().Owner->Current());
        return true;
    }

    thread_local Scheduler* Scheduler::current = nullptr;

    WaitUntil::WaitUntil(RoutineCondition condition, int)
    {
        Scheduler* scheduler = Scheduler::Running();
        if (scheduler != nullptr)
            scheduler->SetCurrentCondition(std::move(condition));
        else
            Log::Error("WaitUntil used outside a running routine: it ends at once");
    }

    void Scheduler::SetCurrentCondition(RoutineCondition condition)
    {
        if (resumingIndex >= 0)
            slots[static_cast<size_t>(resumingIndex)].Coroutine.promise().Condition = std::move(condition);
    }

    Scheduler::Scheduler(const Time& clock) : time(clock)
    {
        // Room for a level's worth of routines, so starting one does not grow the lists.
        slots.reserve(256);
        freeSlots.reserve(256);
        releasedSlots.reserve(256);
        order.reserve(256);
    }

    RoutineHandle Scheduler::Current() const
    {
        if (resumingIndex < 0)
            return {};
        return RoutineHandle{static_cast<uint32_t>(resumingIndex), slots[static_cast<size_t>(resumingIndex)].Generation};
    }

    void Scheduler::SetWaiter(RoutineHandle awaited, RoutineHandle waiter)
    {
        // A slot keeps one waiter. A second one replaces the first, which then goes on through
        // IsDue in Tick.
        if (IsRunning(awaited))
            slots[awaited.Index].Waiter = waiter;
    }

    Scheduler::~Scheduler() { Clear(); }

    void Scheduler::Clear()
    {
        // Routines being resumed are left alone, since a coroutine frame must not be destroyed
        // while its code runs.
        for (uint32_t index = 0; index < slots.size(); ++index)
            if (slots[index].Active && !slots[index].Resuming)
                Release(index);
        order.clear();
        freeSlots.insert(freeSlots.end(), releasedSlots.begin(), releasedSlots.end());
        releasedSlots.clear();
    }

    RoutineHandle Scheduler::Allocate(Component* owner, Routine::Handle coroutine)
    {
        uint32_t index;
        if (!freeSlots.empty())
        {
            index = freeSlots.back();
            freeSlots.pop_back();
        }
        else
        {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& slot = slots[index];
        slot.Coroutine = coroutine;
        slot.Owner = owner;
        slot.Active = true;
        slot.Resuming = false;
        slot.StopRequested = false;
        slot.Waiter = {};
        coroutine.promise().Owner = this;
        if (owner != nullptr)
        {
            // Pushes the slot onto the front of the owner's list, linked by slot index with -1 for
            // none. With firstRoutine 4 and new slot 7, slot 7 points on to 4, slot 4 back to 7,
            // and firstRoutine becomes 7.
            ++owner->routineCount;
            slot.OwnerPrevious = -1;
            slot.OwnerNext = owner->firstRoutine;
            if (owner->firstRoutine >= 0)
                slots[static_cast<size_t>(owner->firstRoutine)].OwnerPrevious = static_cast<int32_t>(index);
            owner->firstRoutine = static_cast<int32_t>(index);
        }
        order.push_back(index);
        ++running;
        return RoutineHandle{index, slot.Generation};
    }

    RoutineHandle Scheduler::Start(Component* owner, Routine routine)
    {
        if (routine.IsEmpty())
            return {};
        // A nested routine (owner null) inherits the owner of the routine being resumed.
        if (owner == nullptr && resumingIndex >= 0)
            owner = slots[static_cast<size_t>(resumingIndex)].Owner;
        if (owner == nullptr || !owner->IsActiveAndEnabled())
            return {};
        RoutineHandle handle = Allocate(owner, routine.Release());
        // The body runs up to its first wait before Start returns, so the handle may already read
        // as ended.
        Resume(handle.Index);
        return handle;
    }

    bool Scheduler::IsRunning(RoutineHandle handle) const
    {
        if (!handle.IsValid() || handle.Index >= slots.size())
            return false;
        const Slot& slot = slots[handle.Index];
        // A reused slot has a newer generation, so an old handle does not match it. A routine
        // marked for stopping counts as ended even before it yields.
        return slot.Active && slot.Generation == handle.Generation && !slot.StopRequested;
    }

    void Scheduler::Stop(RoutineHandle handle)
    {
        if (!IsRunning(handle))
            return;
        Slot& slot = slots[handle.Index];
        if (slot.Resuming)
            slot.StopRequested = true;  // freed once it yields
        else
            Release(handle.Index);
    }

    void Scheduler::StopAll(Component* owner)
    {
        if (owner == nullptr || owner->routineCount == 0)
            return;
        // Walk only this owner's routines. A release may end others (nested ones), so start over
        // after each; the one being resumed is only marked and freed once it yields.
        bool released = true;
        while (released)
        {
            released = false;
            for (int32_t index = owner->firstRoutine; index >= 0; index = slots[static_cast<size_t>(index)].OwnerNext)
            {
                Slot& slot = slots[static_cast<size_t>(index)];
                if (slot.StopRequested)
                    continue;
                if (slot.Resuming)
                {
                    slot.StopRequested = true;
                    continue;
                }
                Release(static_cast<uint32_t>(index));
                released = true;
                break;
            }
        }
    }

    void Scheduler::Release(uint32_t index)
    {
        Slot& slot = slots[index];
        if (!slot.Active)
            return;
        // Cleared first so that a second Release of this slot, reached from the destructors below,
        // returns at once.
        slot.Active = false;
        if (slot.Owner != nullptr)
        {
            --slot.Owner->routineCount;
            if (slot.OwnerPrevious >= 0)
                slots[static_cast<size_t>(slot.OwnerPrevious)].OwnerNext = slot.OwnerNext;
            else
                slot.Owner->firstRoutine = slot.OwnerNext;
            if (slot.OwnerNext >= 0)
                slots[static_cast<size_t>(slot.OwnerNext)].OwnerPrevious = slot.OwnerPrevious;
            slot.OwnerPrevious = slot.OwnerNext = -1;
        }
        slot.Owner = nullptr;
        // Makes existing handles stale. Zero means no routine, so a wrap past the largest value
        // lands on 1.
        ++slot.Generation;
        if (slot.Generation == 0)
            slot.Generation = 1;
        Routine::Handle coroutine = slot.Coroutine;
        slot.Coroutine = {};
        --running;
        // Read before the frame, and the promise in it, is destroyed. Resume clears OwnsWaitFor,
        // so a child is found only when the routine is released while still waiting on it.
        RoutineHandle child = coroutine && coroutine.promise().OwnsWaitFor ? coroutine.promise().WaitFor : RoutineHandle{};
        // Not yet free: order still lists this index, and a new routine in the slot would then
        // appear there twice.
        releasedSlots.push_back(index);
        // Destroying the frame runs the routine's local destructors, which may stop other routines.
        if (coroutine)
            coroutine.destroy();
        // A nested routine ends with the routine that awaits it.
        Stop(child);
    }

    bool Scheduler::IsDue(const Slot& slot) const
    {
        const auto& promise = slot.Coroutine.promise();
        // A routine suspended on frame 10 is not due before frame 11, even after a wait of zero
        // seconds.
        if (time.FrameCount() <= promise.SuspendFrame)
            return false;
        switch (promise.Wait)
        {
        case RoutineWait::None:
        case RoutineWait::Frame:
            return true;
        case RoutineWait::ScaledSeconds:
            // The margin absorbs rounding: a clock summed from ten steps of 0.1 reads
            // 0.9999999999999999 and still meets a ResumeAt of 1.0.
            return time.TimeSinceStart() + 1e-9 >= promise.ResumeAt;
        case RoutineWait::RealSeconds:
            return time.UnscaledTimeSinceStart() + 1e-9 >= promise.ResumeAt;
        case RoutineWait::Until:
            return !promise.Condition || promise.Condition();
        case RoutineWait::Routine:
            return !IsRunning(promise.WaitFor);
        }
        return true;
    }

    void Scheduler::Resume(uint32_t index)
    {
        {
            Slot& slot = slots[index];
            slot.Coroutine.promise().Wait = RoutineWait::None;
            slot.Coroutine.promise().Condition = nullptr;
            slot.Coroutine.promise().OwnsWaitFor = false;
            slot.Resuming = true;
        }
        Routine::Handle coroutine = slots[index].Coroutine;
        int32_t outer = resumingIndex;
        Scheduler* outerScheduler = current;
        resumingIndex = static_cast<int32_t>(index);
        current = this;
        coroutine.resume();
        resumingIndex = outer;
        current = outerScheduler;
        // slots may have grown during the resume: index again.
        Slot& slot = slots[index];
        slot.Resuming = false;
        if (!coroutine.done())
            coroutine.promise().SuspendFrame = time.FrameCount();
        if (coroutine.done() || slot.StopRequested)
        {
            bool finished = coroutine.done();
            // Taken before Release raises the generation, since the waiter's WaitFor holds the old
            // handle.
            RoutineHandle self{index, slot.Generation};
            RoutineHandle waiter = slot.Waiter;
            Release(index);
            // The routine awaiting this one goes on at once, not a frame later.
            if (finished && IsRunning(waiter))
            {
                Slot& next = slots[waiter.Index];
                const auto& promise = next.Coroutine.promise();
                // The waiter may have moved on to another wait, so it must still name this
                // routine. Chains unwind in one call: if A awaits B and B awaits C, the end of C
                // can finish B and then A.
                if (!next.Resuming && promise.Wait == RoutineWait::Routine && promise.WaitFor == self)
                    Resume(waiter.Index);
            }
        }
    }

    void Scheduler::Tick()
    {
        // Fixed before the loop, so routines started during this pass are first checked on the
        // next Tick.
        const size_t count = order.size();
        for (size_t i = 0; i < count; ++i)
        {
            uint32_t index = order[i];
            Slot& slot = slots[index];
            if (!slot.Active || slot.Resuming || !IsDue(slot))
                continue;
            Resume(index);
        }
        // Drop ended routines from the start order, keeping it in place (no allocation).
        size_t write = 0;
        // With slot 5 ended, an order of 3, 5, 8 becomes 3, 8.
        for (size_t read = 0; read < order.size(); ++read)
        {
            // An index may be reused by a newer routine: keep only one entry per live slot.
            uint32_t index = order[read];
            if (slots[index].Active)
                order[write++] = index;
        }
        order.resize(write);
        // Only now that no stale entry names them may released slots be reused.
        freeSlots.insert(freeSlots.end(), releasedSlots.begin(), releasedSlots.end());
        releasedSlots.clear();
    }
}
