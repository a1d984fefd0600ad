/*
 * Starts, stops and queries one routine through its owning component. Each Start asks the factory
 * for a fresh routine and keeps the new handle, which Stop and IsRunning pass back to the owner.
 */
#include "game/core/foundation/CoroutineItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

CoroutineItem::CoroutineItem(Engine::Component* owner, RoutineFactory routineFactory, bool start)
    : ownerBehaviour(owner), routine(std::move(routineFactory))
{
    // Inside a constructor this reaches CoroutineItem::Start even for a derived class;
    // CoroutineChainItem passes false and is started from Create.
    if (start)
        Start();
}

// A copy is a new item: it shares nothing with the original's ownership.
CoroutineItem::CoroutineItem(const CoroutineItem& other)
    : std::enable_shared_from_this<CoroutineItem>(), ownerBehaviour(other.ownerBehaviour), routine(other.routine)
{
}

void CoroutineItem::Start()
{
    Engine::Component* owner = ownerBehaviour.Get();
    if (owner == nullptr || !routine)
        return;
    coroutine = owner->StartRoutine(routine());
}

void CoroutineItem::Stop()
{
    if (Engine::Component* owner = ownerBehaviour.Get())
        owner->StopRoutine(coroutine);
}

bool CoroutineItem::IsRunning() const
{
    Engine::Component* owner = ownerBehaviour.Get();
    return owner != nullptr && owner->GetWorld().Routines().IsRunning(coroutine);
}
