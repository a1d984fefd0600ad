#include "game/upgrades/UpgradeShop.h"

#include "game/hud/LevelUI.h"

void UpgradeShop::Start()
{
    if (DelayedTrigger* pad = interactionTrigger.Get())
        enterSubscription = Engine::Subscription(pad->OnTriggerEnterE, [this](Engine::Collider& collider) { OnPlayerEnter(collider); });
}

void UpgradeShop::OnDestroy() { enterSubscription.Release(); }

void UpgradeShop::OnPlayerEnter(Engine::Collider&)
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    if (Morvane::UI::BaseUIBehaviour* panel = interactedUI.Get())
        panel->Show();
    OnShopEntered.Invoke();
}
