#include "game/production/ExtractorUpgradeController.h"

#include "game/hud/LevelUI.h"
#include "game/hud/PopUpUI.h"
#include "game/production/ExtractorUpgradeUI.h"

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
    // The machine just bought puts its pad under a player still standing there: the showcase it
    // brings has the screen, so the shop waits for the next step onto the pad.
    PopUpUI* showcase = hud != nullptr ? hud->NewLevelUI() : nullptr;
    if (popUp != nullptr && (showcase == nullptr || !showcase->IsShown()))
        popUp->Show(extractorIncome, extractorCapacity);
}

// The handler captures this, so the subscription must not outlive the component.
void ExtractorUpgradeController::OnDestroy() { enterSubscription.Release(); }
