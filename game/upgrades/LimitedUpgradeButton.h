#pragma once

#include "engine/ui/Image.h"
#include "game/upgrades/LimitedUpgradableProperty.h"
#include "game/upgrades/UpgradeButton.h"

#include <vector>

// A buy button with a row of tier icons; at the top level it reads "Max" and cannot be pressed.
class LimitedUpgradeButton : public UpgradeButton<LimitedUpgradableProperty>
{
public:
    void SetLevel() override;
    void SetPrice() override;
    bool IsAtMax() const override { return upgradeData && upgradeData->IsMaxLevel(); }

    static void Reflect(Engine::TypeBuilder<LimitedUpgradeButton>& type)
    {
        ReflectButton(type);
        type.Field("activeSprite", &LimitedUpgradeButton::activeSprite)
            .Field("inactiveSprite", &LimitedUpgradeButton::inactiveSprite)
            .Field("tierIcons", &LimitedUpgradeButton::tierIcons)
            .Field("onMaxLevelPrice", &LimitedUpgradeButton::onMaxLevelPrice);
    }

private:
    std::string activeSprite = "star";
    std::string inactiveSprite = "star_empty";
    std::vector<Engine::Ref<Engine::Image>> tierIcons;
    std::string onMaxLevelPrice = "Max";
};
