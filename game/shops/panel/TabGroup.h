#pragma once

#include "engine/core/Event.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/shops/panel/Tab.h"

#include <vector>

// A set of tabs of which exactly one is shown; the first is shown at start.
class TabGroup : public ImprovedBehaviour
{
public:
    void Start() override;
    void OnTabActivated(Tab* activatedTab);

    const std::vector<Engine::Ref<Tab>>& Tabs() const { return tabs; }

    static void Reflect(Engine::TypeBuilder<TabGroup>& type) { type.Field("tabs", &TabGroup::tabs); }

private:
    std::vector<Engine::Ref<Tab>> tabs;
    std::vector<Engine::Subscription> tabSubscriptions;
};
