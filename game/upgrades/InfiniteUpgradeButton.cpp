/*
 * Shows the stored level plus one, so a stored 0 reads as 1.
 */
#include "game/upgrades/InfiniteUpgradeButton.h"

void InfiniteUpgradeButton::SetLevel()
{
    if (Engine::Text* text = levelText.Get())
        text->SetText(FormatFirst(levelFormat, std::to_string(upgradeData->Level() + 1)));
}
