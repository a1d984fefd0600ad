#include "game/core/foundation/CoroutineChainItem.h"

#include "engine/core/Component.h"

namespace
{
    // Runs the item's own routine nested (so stopping the chain stops it), then the successor.
    // Holding the item keeps the chain alive while it runs, whoever else lets go of it.
    Engine::Routine RunLink(CoroutineItem::RoutineFactory routine, std::shared_ptr<CoroutineChainItem> self)
    {
        co_await routine();
        if (auto next = self->NextCoroutine())
            next->Start();
    }
}

CoroutineChainItem::CoroutineChainItem(Engine::Component* owner, RoutineFactory routineFactory)
    : CoroutineItem(owner, std::move(routineFactory), false)
{
}

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Create(Engine::Component* owner, RoutineFactory routine, bool chainHead)
{
    auto item = std::make_shared<CoroutineChainItem>(owner, std::move(routine));
    if (chainHead)
        item->Start();
    return item;
}

CoroutineChainItem::CoroutineChainItem(const CoroutineItem& other) : CoroutineItem(other) {}

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Then(const std::shared_ptr<CoroutineItem>& next)
{
    if (!next)
        return nullptr;
    next->Stop();
    auto wrapper = std::make_shared<CoroutineChainItem>(static_cast<const CoroutineItem&>(*next));
    nextCoroutine = wrapper;
    wrapper->parrentCoroutine = std::static_pointer_cast<CoroutineChainItem>(shared_from_this());
    return wrapper;
}

void CoroutineChainItem::Start()
{
    Engine::Component* owner = ownerBehaviour.Get();
    if (owner == nullptr || !routine)
        return;
    coroutine = owner->StartRoutine(RunLink(routine, std::static_pointer_cast<CoroutineChainItem>(shared_from_this())));
}
