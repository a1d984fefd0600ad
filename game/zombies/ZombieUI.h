#pragma once

#include "engine/ui/Text.h"
#include "game/core/units/UnitUI.h"

// The floating icons over a zombie: its level, the aim mark, the alarm of a chase and the
// question mark of a lost trail, and the level label.
class ZombieUI : public UnitUI
{
public:
    void Start() override;
    // A panel with every icon hidden shows nothing, so it need not turn to the camera.
    void LateUpdate() override;

    void ShowIcon(Engine::GameObject* icon);
    void HideIcon(Engine::GameObject* icon);
    void HideIconInstant(Engine::GameObject* icon);

    void ShowAimIcon() { ShowIcon(aimIcon.Get()); }
    void HideAimIcon() { HideIcon(aimIcon.Get()); }
    void ShowLevelIcon() { ShowIcon(levelIcon.Get()); }
    void HideLevelIcon() { HideIcon(levelIcon.Get()); }
    void ShowAlarmIcon();
    void HideAlarmIcon() { HideIcon(alarmIcon.Get()); }
    void ShowQuestionIcon() { ShowIcon(questionIcon.Get()); }
    void HideQuestionIcon() { HideIcon(questionIcon.Get()); }
    // Levels are stored from 0 and shown from 1.
    void SetLevelText(int lvl);

    Engine::GameObject* LevelIcon() const { return levelIcon.Get(); }
    Engine::GameObject* AimIcon() const { return aimIcon.Get(); }
    Engine::GameObject* AlarmIcon() const { return alarmIcon.Get(); }
    Engine::GameObject* QuestionIcon() const { return questionIcon.Get(); }
    Engine::Text* LevelText() const { return levelText.Get(); }

    static void Reflect(Engine::TypeBuilder<ZombieUI>& type)
    {
        ReflectUnitUI(type);
        type.Field("levelIcon", &ZombieUI::levelIcon)
            .Field("aimIcon", &ZombieUI::aimIcon)
            .Field("alarmIcon", &ZombieUI::alarmIcon)
            .Field("questionIcon", &ZombieUI::questionIcon)
            .Field("levelText", &ZombieUI::levelText);
    }

private:
    Engine::Ref<Engine::GameObject> levelIcon;
    Engine::Ref<Engine::GameObject> aimIcon;
    Engine::Ref<Engine::GameObject> alarmIcon;
    Engine::Ref<Engine::GameObject> questionIcon;
    Engine::Ref<Engine::Text> levelText;
};
