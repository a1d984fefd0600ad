/*
 * Binds the pop-up's two buttons to one machine's upgrades while it is open. Show attaches them
 * and the hide event detaches them, so one panel can serve machine after machine.
 */
#include "game/production/ExtractorUpgradeUI.h"

void ExtractorUpgradeUI::Start()
{
    PopUpUI::Init();
    // Closed, the buttons stop following the coins.
    hideSubscription = Engine::Subscription(OnHide,
                                            [this]
                                            {
                                                if (auto* button = IncomeButton())
                                                    button->DeInit();
                                                if (auto* button = CapacityButton())
                                                    button->DeInit();
                                            });
}

void ExtractorUpgradeUI::Show(std::shared_ptr<const ExtractorIncome> income, std::shared_ptr<const ExtractorCapacity> capacity)
{
    // The buttons are bound before the panel opens, so it does not appear with the previous
    // machine's values.
    if (auto* button = IncomeButton())
        button->Init(std::move(income));
    if (auto* button = CapacityButton())
        button->Init(std::move(capacity));
    PopUpUI::Show();
}
