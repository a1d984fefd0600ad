#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/hud/PopUpUI.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

class HuntZoneUI;

namespace Engine
{
    class CanvasGroup;
}

// The in-level HUD: the joystick, the level's pop-ups, the punching warning and the bobbing
// tutorial instruction.
class LevelUI : public SceneSingleton<LevelUI>
{
public:
    void Start() override;
    void Update() override;

    // Shows or hides the joystick, and always leaves it reset to zero.
    void TurnInput(bool on);
    void ShowWarningText(const std::string& text);
    // Ends the warning early when it is still showing this text and no longer holds.
    void HideWarningText(const std::string& text);
    void SetTutorialText(const std::string& message);
    void HideTutorialText();
    void OnPlayerDeath() { TurnInput(false); }
    void OnPlayerSpawn() { TurnInput(true); }

    Engine::Joystick* MainJoystick() const { return joystick.Get(); }
    PopUpUI* ExtractorUpgradeUI() const { return extractorUpgradeUI.Get(); }
    PopUpUI* WeaponUpgradeUI() const { return weaponUpgradeUI.Get(); }
    PopUpUI* NewLevelUI() const { return newLevelUI.Get(); }
    HuntZoneUI* GetHuntZoneUI() const;
    Engine::Text* AlarmText() const { return alarmText.Get(); }
    Engine::Text* TutorialText() const { return tutorialText.Get(); }
    bool WarningRunning() const { return alarmSequence != nullptr; }
    bool TutorialTextShown() const { return tutorialShowing; }

    static void Reflect(Engine::TypeBuilder<LevelUI>& type);

private:
    static Engine::CanvasGroup* GroupOf(Engine::Text* text);
    static const Engine::Object* FadeTarget(Engine::Text* text);
    void SetAlpha(Engine::Text* text, float alpha);
    std::shared_ptr<Engine::Tweener> FadeText(Engine::Text* text, float alpha, float duration);
    Engine::Routine SwapTutorialText(float delay);
    void Prepare();

    Engine::Ref<Engine::Joystick> joystick;
    Engine::Ref<PopUpUI> playerUpgradeUI;
    Engine::Ref<PopUpUI> extractorUpgradeUI;
    Engine::Ref<PopUpUI> weaponUpgradeUI;
    Engine::Ref<Engine::Component> huntZoneUI;
    Engine::Ref<PopUpUI> newLevelUI;
    Engine::Ref<Engine::Text> alarmText;
    float alarmPunchPower = 0.2f;
    float alarmShowDuration = 0.25f;
    float alarmHideDuration = 0.5f;
    float alarmShakeDuration = 2.0f;
    int alarmShakeVibrato = 5;
    Engine::Ref<Engine::Text> tutorialText;
    float tutorialShowDuration = 0.5f;
    float tutorialHideDuration = 0.5f;
    float tutorialMoveAmplitude = 50.0f;
    float tutorialMoveFrequency = 2.0f;
    float switchTextDuration = 0.25f;
    glm::vec3 defaultAlarmTextScale{1.0f};
    std::shared_ptr<Engine::Sequence> alarmSequence;
    std::shared_ptr<Engine::Tweener> tutorialBob;
    float tutorialRestY = 0.0f;
    bool tutorialShowing = false;
    bool prepared = false;
    std::string pendingTutorialText;
    Engine::RoutineHandle tutorialSwap;
    // Said again at this interval (real seconds) while progress cannot be saved.
    float saveProblemInterval = 60.0f;
    bool saveProblemShown = false;
    double saveProblemShownAt = 0.0;
};
