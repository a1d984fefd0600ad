#pragma once

#include "engine/core/Object.h"
#include "game/core/types/Weapon.h"

#include <string>

class HuntZoneUI;

// What the player's HUD shows of the hunt: the hunt-zone panel (level, weapon, ammunition) and
// the warnings. An assistant hunter shows none of it.
class HuntZoneDisplay
{
public:
    explicit HuntZoneDisplay(const bool& isAiMode) : isAiMode(isAiMode) {}

    // Finds the panel on the level's HUD and hides it.
    void Init();
    void Show(int level, Weapon weapon, int ammo, int maxAmmo);
    void Hide();
    void SetAmmo(int ammo, int maxAmmo);
    void ShowWarning(const std::string& text);
    void HideWarning(const std::string& text);
    // Unless a warning is already on screen.
    void ShowWarningIfQuiet(const std::string& text);

private:
    HuntZoneUI* Panel() const;

    const bool& isAiMode;
    Engine::Ref<HuntZoneUI> panel;
};
