#include "game/upgrades/UpgradeShop.h"

#include "game/tutorial/hud/LevelUI.h"

void UpgradeShop::Start()
{
    if (DelayedTrigger* pad = interactionTrigger.Get())
        enterSubscription = pad->OnTriggerEnterE.Subscribe([this](Engine::Collider& collider) { OnPlayerEnter(collider); });
}

void UpgradeShop::OnDestroy()
{
    if (DelayedTrigger* pad = interactionTrigger.Get())
        pad->OnTriggerEnterE.Unsubscribe(enterSubscription);
}

void UpgradeShop::OnPlayerEnter(Engine::Collider&)
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    if (Morvane::UI::BaseUIBehaviour* panel = interactedUI.Get())
        panel->Show();
    OnShopEntered.Invoke();
}
