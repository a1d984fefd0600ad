#pragma once

#include "game/upgrades/UpgradableProperty.h"
#include "game/upgrades/UpgradeButton.h"

// A buy button that shows the level as a number ("Lvl: {0}", counting from 1).
class InfiniteUpgradeButton : public UpgradeButton<UpgradableProperty>
{
public:
    void SetLevel() override;

    static void Reflect(Engine::TypeBuilder<InfiniteUpgradeButton>& type)
    {
        ReflectButton(type);
        type.Field("levelText", &InfiniteUpgradeButton::levelText).Field("levelFormat", &InfiniteUpgradeButton::levelFormat);
    }

private:
    Engine::Ref<Engine::Text> levelText;
    std::string levelFormat = "Lvl: {0}";
};
