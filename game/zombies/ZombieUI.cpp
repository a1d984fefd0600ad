/*
 * Shows and hides a zombie's icons through PopIn, PopOut and HideNow and writes its level label.
 * Start hides all four icons at once, so they stay out of sight until a Show call. A reference
 * that resolves to null is skipped.
 */
#include "game/zombies/ZombieUI.h"

#include "engine/core/GameObject.h"

#include <string>

void ZombieUI::Start()
{
    UnitUI::Start();
    HideIconInstant(levelIcon.Get());
    HideIconInstant(aimIcon.Get());
    HideIconInstant(alarmIcon.Get());
    HideIconInstant(questionIcon.Get());
}

void ZombieUI::LateUpdate()
{
    for (const auto* icon : {&levelIcon, &aimIcon, &alarmIcon, &questionIcon})
        if (Engine::GameObject* shown = icon->Get(); shown != nullptr && shown->ActiveSelf())
        {
            UnitUI::LateUpdate();
            return;
        }
}

void ZombieUI::ShowIcon(Engine::GameObject* icon)
{
    if (icon != nullptr)
        PopIn(*icon);
}

void ZombieUI::HideIcon(Engine::GameObject* icon)
{
    if (icon != nullptr)
        PopOut(*icon);
}

void ZombieUI::HideIconInstant(Engine::GameObject* icon)
{
    if (icon != nullptr)
        HideNow(*icon);
}

// Unlike the other Show calls, this one also hides an icon, so alarm replaces question mark.
void ZombieUI::ShowAlarmIcon()
{
    HideIcon(questionIcon.Get());
    ShowIcon(alarmIcon.Get());
}

void ZombieUI::SetLevelText(int lvl)
{
    if (Engine::Text* text = levelText.Get())
        text->SetText(std::to_string(lvl + 1));
}
