#pragma once

#include "engine/core/Event.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/ui/BaseUIBehaviour.h"

// A pad that opens an upgrade panel once the player has stood on it for the pad's delay.
class UpgradeShop : public ImprovedBehaviour
{
public:
    Engine::Event<> OnShopEntered;

    void Start() override;
    void OnDestroy() override;
    void OnPlayerEnter(Engine::Collider& collider);

    static void Reflect(Engine::TypeBuilder<UpgradeShop>& type)
    {
        type.Field("interactionTrigger", &UpgradeShop::interactionTrigger).Field("interactedUI", &UpgradeShop::interactedUI);
    }

private:
    Engine::Ref<DelayedTrigger> interactionTrigger;
    Engine::Ref<Morvane::UI::BaseUIBehaviour> interactedUI;
    Engine::Subscription enterSubscription;
};
