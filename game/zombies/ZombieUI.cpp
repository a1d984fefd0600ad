#include "game/zombies/ZombieUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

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
    if (icon == nullptr)
        return;
    Engine::Tweens::Kill(icon);
    icon->SetActive(true);
    auto grow = Engine::Tweens::Scale(icon->GetTransform(), 1.0f, showHideDuration);
    grow->SetEase(showCurve);
}

void ZombieUI::HideIcon(Engine::GameObject* icon)
{
    if (icon == nullptr)
        return;
    Engine::Tweens::Kill(icon);
    auto shrink = Engine::Tweens::Scale(icon->GetTransform(), 0.0f, showHideDuration);
    shrink->SetEase(hideCurve);
    Engine::Ref<Engine::GameObject> target(icon);
    shrink->OnComplete([target] {
        if (Engine::GameObject* live = target.Get())
            live->SetActive(false);
    });
}

void ZombieUI::HideIconInstant(Engine::GameObject* icon)
{
    if (icon == nullptr)
        return;
    Engine::Tweens::Kill(icon);
    icon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    icon->SetActive(false);
}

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
