#pragma once

#include "engine/core/Event.h"
#include "game/hud/PopUpUI.h"
#include "game/upgrades/ExtractorCapacity.h"
#include "game/upgrades/ExtractorIncome.h"
#include "game/upgrades/UpgradeButton.h"

#include <memory>

// The machine upgrade pop-up: one panel for every machine, its two buttons re-bound to the
// income and capacity of the machine whose pad opened it.
class ExtractorUpgradeUI : public PopUpUI
{
public:
    void Start() override;
    void Show(std::shared_ptr<const ExtractorIncome> income, std::shared_ptr<const ExtractorCapacity> capacity);
    using PopUpUI::Show;

    UpgradeButton<UpgradableProperty>* IncomeButton() const { return incomeUpgradeButton.Get(); }
    UpgradeButton<UpgradableProperty>* CapacityButton() const { return capacityUpgradeButton.Get(); }

    static void Reflect(Engine::TypeBuilder<ExtractorUpgradeUI>& type)
    {
        ReflectPopUp(type);
        type.Field("incomeUpgradeButton", &ExtractorUpgradeUI::incomeUpgradeButton)
            .Field("capacityUpgradeButton", &ExtractorUpgradeUI::capacityUpgradeButton);
    }

private:
    Engine::Ref<UpgradeButton<UpgradableProperty>> incomeUpgradeButton;
    Engine::Ref<UpgradeButton<UpgradableProperty>> capacityUpgradeButton;
    Engine::Subscription hideSubscription;
};
