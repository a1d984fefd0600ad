#pragma once

#include "game/core/foundation/CoroutineItem.h"

// A routine that starts its successor when it ends: head.Then(b).Then(c).
class CoroutineChainItem : public CoroutineItem
{
public:
    // Started at once when chainHead is set (chains are shared, so they are made through here).
    static std::shared_ptr<CoroutineChainItem> Create(Engine::Component* owner, RoutineFactory routine, bool chainHead);
    CoroutineChainItem(Engine::Component* owner, RoutineFactory routine);
    explicit CoroutineChainItem(const CoroutineItem& other);

    // Stops next if it had been started, links a copy of it after this item and returns the copy.
    std::shared_ptr<CoroutineChainItem> Then(const std::shared_ptr<CoroutineItem>& next);
    void Start() override;
    void Inherit(const std::shared_ptr<CoroutineChainItem>& parent) { parrentCoroutine = parent; }
    std::shared_ptr<CoroutineChainItem> ParrentCoroutine() const { return parrentCoroutine.lock(); }
    std::shared_ptr<CoroutineChainItem> NextCoroutine() const { return nextCoroutine; }

private:
    std::shared_ptr<CoroutineChainItem> nextCoroutine;
    std::weak_ptr<CoroutineChainItem> parrentCoroutine;
};
