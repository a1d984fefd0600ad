/*
 * Links a machine's upgrade pad to the shared upgrade pop-up. Init stores the machine's income and
 * capacity and subscribes to the pad; each entry then looks up the pop-up through the HUD and
 * hands it both.
 */
#include "game/production/ExtractorUpgradeController.h"

#include "game/production/ExtractorUpgradeUI.h"
#include "game/tutorial/hud/LevelUI.h"

void ExtractorUpgradeController::Init(std::shared_ptr<const ExtractorIncome> income, std::shared_ptr<const ExtractorCapacity> capacity)
{
    extractorIncome = std::move(income);
    extractorCapacity = std::move(capacity);
    if (DelayedTrigger* pad = interactionTrigger.Get())
        enterSubscription = Engine::Subscription(pad->OnTriggerEnterE, [this](Engine::Collider& col) { OnPlayerEnter(col); });
}

void ExtractorUpgradeController::OnPlayerEnter(Engine::Collider&)
{
    LevelUI* hud = LevelUI::Instance();
    auto* popUp = hud != nullptr ? dynamic_cast<ExtractorUpgradeUI*>(hud->ExtractorUpgradeUI()) : nullptr;
    if (popUp != nullptr)
        popUp->Show(extractorIncome, extractorCapacity);
}

// The handler captures this, so the subscription must not outlive the component.
void ExtractorUpgradeController::OnDestroy() { enterSubscription.Release(); }
