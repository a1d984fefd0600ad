#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/SmallBlockPool.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Engine
{
    class Scheduler;

    // Identifies one started routine; stays valid (and reads as not running) after it ends.
    struct RoutineHandle
    {
        uint32_t Index = 0;
        uint32_t Generation = 0;  // 0 = no routine
        bool IsValid() const { return Generation != 0; }
        bool operator==(const RoutineHandle&) const = default;
    };

    enum class RoutineWait : int32_t
    {
        None,
        Frame,
        ScaledSeconds,
        RealSeconds,
        Until,
        Routine,
    };

    // A WaitUntil condition; captures of up to 64 bytes are kept inline.
    using RoutineCondition = InlineFunction<bool(), 64>;

    // A timed routine written as a C++20 coroutine: `Engine::Routine Foo() { co_await WaitSeconds{1}; }`.
    // It does nothing until a component starts it; the scheduler then owns the frame.
    class Routine
    {
    public:
        struct promise_type
        {
            Scheduler* Owner = nullptr;
            RoutineWait Wait = RoutineWait::None;
            double ResumeAt = 0.0;
            RoutineCondition Condition;
            RoutineHandle WaitFor;
            bool OwnsWaitFor = false;   // the awaited routine is a nested child: it ends with this one
            int64_t SuspendFrame = -1;  // a wait is over on a later frame at the earliest

            Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
            std::suspend_always initial_suspend() noexcept { return {}; }
            std::suspend_always final_suspend() noexcept { return {}; }
            void return_void() {}
            void unhandled_exception();

            // Frames are recycled: units start walks and waits all through play.
            static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
            static void operator delete(void* frame, std::size_t size) noexcept { SmallBlockPool::Free(frame, size); }
        };
        using Handle = std::coroutine_handle<promise_type>;

        Routine() = default;
        explicit Routine(Handle h) : handle(h) {}
        Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
        Routine& operator=(Routine&& other) noexcept
        {
            if (this != &other)
            {
                if (handle)
                    handle.destroy();
                handle = std::exchange(other.handle, {});
            }
            return *this;
        }
        Routine(const Routine&) = delete;
        Routine& operator=(const Routine&) = delete;
        ~Routine()
        {
            if (handle)
                handle.destroy();
        }

        bool IsEmpty() const { return !handle; }
        Handle Release() { return std::exchange(handle, {}); }

        // `co_await OtherRoutine()` inside a routine starts it on the same component and waits for it.
        struct Awaiter
        {
            Routine* Child;
            bool await_ready() const noexcept { return Child->IsEmpty(); }
            bool await_suspend(Handle parent);
            void await_resume() const noexcept {}
        };
        Awaiter operator co_await() && { return Awaiter{this}; }

    private:
        Handle handle;
    };

    // Resume on the next frame.
    struct WaitFrame
    {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const noexcept { h.promise().Wait = RoutineWait::Frame; }
        void await_resume() const noexcept {}
    };

    // Resume after this many seconds of scaled game time.
    struct WaitSeconds
    {
        float Seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };

    // Resume after this many seconds of real time, whatever the time scale.
    struct WaitRealSeconds
    {
        float Seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };

    // Resume on the first frame (after this one) on which the condition holds. The condition is
    // handed to the routine being run at once, so the awaiter itself holds nothing to destroy
    // (g++ 12 may destroy a co_await temporary twice).
    struct WaitUntil
    {
        template <class F>
        explicit WaitUntil(F&& condition) : WaitUntil(RoutineCondition(std::forward<F>(condition)), 0)
        {
        }
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const noexcept { h.promise().Wait = RoutineWait::Until; }
        void await_resume() const noexcept {}

    private:
        WaitUntil(RoutineCondition condition, int);
    };

    // Resume once another started routine has ended (at once if it is not running).
    struct WaitRoutine
    {
        RoutineHandle Target;
        bool await_ready() const noexcept { return !Target.IsValid(); }
        bool await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
}
