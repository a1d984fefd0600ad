#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

// Handle of one timed routine run by a component. The routine is kept as a factory so the
// item can be started again or copied into a chain.
class CoroutineItem : public std::enable_shared_from_this<CoroutineItem>
{
public:
    using RoutineFactory = std::function<Engine::Routine()>;

    CoroutineItem(Engine::Component* owner, RoutineFactory routine, bool start);
    // Copies the component and the routine, not the handle.
    explicit CoroutineItem(const CoroutineItem& other);
    virtual ~CoroutineItem() = default;

    virtual void Start();
    void Stop();
    Engine::RoutineHandle Coroutine() const { return coroutine; }
    bool IsRunning() const;

protected:
    Engine::Ref<Engine::Component> ownerBehaviour;
    Engine::RoutineHandle coroutine;
    RoutineFactory routine;
};
