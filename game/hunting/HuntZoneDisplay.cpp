#include "game/hunting/HuntZoneDisplay.h"

#include "game/hud/HuntZoneUI.h"
#include "game/hud/LevelUI.h"

void HuntZoneDisplay::Init()
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        panel = Engine::Ref<HuntZoneUI>(hud->GetHuntZoneUI());
    if (HuntZoneUI* display = panel.Get())
        display->HideInstant();
}

HuntZoneUI* HuntZoneDisplay::Panel() const { return isAiMode ? nullptr : panel.Get(); }

void HuntZoneDisplay::Show(int level, Weapon weapon, int ammo, int maxAmmo)
{
    if (HuntZoneUI* display = Panel())
    {
        display->Show();
        display->SetLevel(level);
        display->SetWeaponIcon(weapon);
        display->SetAmmo(ammo, maxAmmo);
    }
}

void HuntZoneDisplay::Hide()
{
    if (HuntZoneUI* display = Panel())
        display->Hide();
}

void HuntZoneDisplay::SetAmmo(int ammo, int maxAmmo)
{
    if (HuntZoneUI* display = Panel())
        display->SetAmmo(ammo, maxAmmo);
}

void HuntZoneDisplay::ShowWarning(const std::string& text)
{
    if (isAiMode)
        return;
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->ShowWarningText(text);
}

void HuntZoneDisplay::HideWarning(const std::string& text)
{
    if (isAiMode)
        return;
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->HideWarningText(text);
}

void HuntZoneDisplay::ShowWarningIfQuiet(const std::string& text)
{
    if (isAiMode)
        return;
    if (LevelUI* hud = LevelUI::InstanceOrNull(); hud != nullptr && !hud->WarningRunning())
        hud->ShowWarningText(text);
}
