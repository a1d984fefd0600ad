/*
 * Draws a limited upgrade as a row of tier icons, and swaps the price for a fixed text at the top
 * level.
 */
#include "game/upgrades/LimitedUpgradeButton.h"

void LimitedUpgradeButton::SetLevel()
{
    int level = upgradeData->Level();
    // Level 0 already lights the first icon, and level 2 lights icons 0 to 2.
    for (size_t i = 0; i < tierIcons.size(); ++i)
        if (Engine::Image* icon = tierIcons[i].Get())
            icon->Sprite = static_cast<int>(i) <= level ? activeSprite : inactiveSprite;
}

void LimitedUpgradeButton::SetPrice()
{
    if (upgradeData->IsMaxLevel())
    {
        if (Engine::Text* text = priceText.Get())
            text->SetText(onMaxLevelPrice);
        return;
    }
    UpgradeButton::SetPrice();
}
