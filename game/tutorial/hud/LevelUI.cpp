#include "game/tutorial/hud/LevelUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/hunting/display/HuntZoneUI.h"

void LevelUI::Reflect(Engine::TypeBuilder<LevelUI>& type)
{
    type.Field("joystick", &LevelUI::joystick)
        .Field("playerUpgradeUI", &LevelUI::playerUpgradeUI)
        .Field("extractorUpgradeUI", &LevelUI::extractorUpgradeUI)
        .Field("weaponUpgradeUI", &LevelUI::weaponUpgradeUI)
        .Field("huntZoneUI", &LevelUI::huntZoneUI)
        .Field("newLevelUI", &LevelUI::newLevelUI)
        .Field("alarmText", &LevelUI::alarmText)
        .Field("saveProblemInterval", &LevelUI::saveProblemInterval)
        .Field("alarmPunchPower", &LevelUI::alarmPunchPower)
        .Field("alarmShowDuration", &LevelUI::alarmShowDuration)
        .Field("alarmHideDuration", &LevelUI::alarmHideDuration)
        .Field("alarmShakeDuration", &LevelUI::alarmShakeDuration)
        .Field("alarmShakeVibrato", &LevelUI::alarmShakeVibrato)
        .Field("tutorialText", &LevelUI::tutorialText)
        .Field("tutorialShowDuration", &LevelUI::tutorialShowDuration)
        .Field("tutorialHideDuration", &LevelUI::tutorialHideDuration)
        .Field("tutorialMoveAmplitude", &LevelUI::tutorialMoveAmplitude)
        .Field("tutorialMoveFrequency", &LevelUI::tutorialMoveFrequency)
        .Field("switchTextDuration", &LevelUI::switchTextDuration);
}

// The field holds a plain component, so the HuntZoneUI is looked up on that component's object;
// the result is null if the reference is empty or the object has none.
HuntZoneUI* LevelUI::GetHuntZoneUI() const
{
    Engine::Component* component = huntZoneUI.Get();
    return component != nullptr ? component->GetGameObject().GetComponent<HuntZoneUI>() : nullptr;
}

void LevelUI::SetAlpha(Engine::Text* text, float alpha)
{
    if (text == nullptr)
        return;
    Engine::Color colour = text->Color();
    colour.a = alpha;
    text->SetColor(colour);
}

std::shared_ptr<Engine::Tweener> LevelUI::FadeText(Engine::Text* text, float alpha, float duration)
{
    return Engine::UiTweens::Fade(text, alpha, duration);
}

void LevelUI::Start()
{
    if (Engine::Text* alarm = alarmText.Get())
    {
        // Must be read before the first punch changes the scale, as ShowWarningText restores this
        // value when it interrupts a warning.
        defaultAlarmTextScale = alarm->GetTransform().LocalScale();
        SetAlpha(alarm, 0.0f);
        alarm->GetGameObject().SetActive(false);
    }
    if (Engine::Text* tutorial = tutorialText.Get())
    {
        SetAlpha(tutorial, 0.0f);
        tutorial->GetGameObject().SetActive(false);
    }
}

void LevelUI::TurnInput(bool on)
{
    if (Engine::Joystick* stick = joystick.Get())
    {
        stick->GetGameObject().SetActive(on);
        stick->Reset();
    }
}

void LevelUI::Update()
{
    const SaveLoadSystem* saves = SaveLoadSystem::InstanceOrNull();
    if (saves == nullptr || !saves->ProgressAtRisk())
    {
        saveProblemShown = false;
        return;
    }
    const double now = GetWorld().GetTime().UnscaledTimeSinceStart();
    if (saveProblemShown && now - saveProblemShownAt < saveProblemInterval)
        return;
    saveProblemShown = true;
    saveProblemShownAt = now;
    ShowWarningText("进度暂时无法保存");
}

void LevelUI::ShowWarningText(const std::string& text)
{
    Engine::Text* alarm = alarmText.Get();
    if (alarm == nullptr)
        return;
    // A warning cut short may leave the text in mid-punch, so the scale is put back before the
    // next punch starts. This has to come before SetActive(true) below, because the old sequence's
    // completion callback switches the text off.
    if (alarmSequence)
    {
        alarmSequence->Kill(true);
        alarmSequence.reset();
        alarm->GetTransform().SetLocalScale(defaultAlarmTextScale);
    }
    alarm->SetText(text);
    alarm->GetGameObject().SetActive(true);

    alarmSequence = Engine::Tweens::CreateSequence();
    alarmSequence->SetTarget(this);
    auto appear = FadeText(alarm, 1.0f, alarmShowDuration);
    appear->SetEase(Engine::Ease::OutCubic);
    alarmSequence->Append(appear);
    // The punch is joined to the fade-in and the fade-out is appended after both. With the
    // defaults, the text appears in 0.25, shakes until 2.0 and is gone at 2.5. The punch strength
    // follows the normal scale: a scale of 1 and a power of 0.2 give 0.2 on each axis.
    alarmSequence->Join(Engine::Tweens::PunchScale(alarm->GetTransform(), defaultAlarmTextScale * alarmPunchPower, alarmShakeDuration,
                                                   alarmShakeVibrato, 1.0f));
    auto fade = FadeText(alarm, 0.0f, alarmHideDuration);
    fade->SetEase(Engine::Ease::InCubic);
    alarmSequence->Append(fade);
    // The callback is stored in the sequence, so a shared pointer here would make the sequence
    // keep itself alive. Comparing with it ensures that a finishing sequence clears the field only
    // if no newer one has taken its place.
    std::weak_ptr<Engine::Sequence> running = alarmSequence;
    Engine::Ref<LevelUI> self(this);
    alarmSequence->OnComplete(
        [self, running]
        {
            LevelUI* live = self.Get();
            if (live == nullptr)
                return;
            if (live->alarmSequence == running.lock())
                live->alarmSequence.reset();
            if (Engine::Text* label = live->alarmText.Get())
                label->GetGameObject().SetActive(false);
        });
}

void LevelUI::SetTutorialText(const std::string& message)
{
    Engine::Text* tutorial = tutorialText.Get();
    if (tutorial == nullptr)
        return;
    if (tutorial->GetGameObject().ActiveSelf())
    {
        // Cross-fade: out, swap the text while invisible, back in; the bob carries on.
        auto sequence = Engine::Tweens::CreateSequence();
        sequence->SetTarget(tutorial);
        auto out = FadeText(tutorial, 0.0f, switchTextDuration);
        out->SetEase(Engine::Ease::InCubic);
        auto in = FadeText(tutorial, 1.0f, switchTextDuration);
        in->SetEase(Engine::Ease::OutCubic);
        sequence->Append(out).Append(in);
        Engine::Ref<Engine::Text> target(tutorial);
        // The delay equals the fade-out time, so the text changes at the invisible moment: with
        // 0.25, out until 0.25, swap, back in by 0.5. The message is captured by value because the
        // caller's string may be gone by then.
        CoroutineTemplate::WaitAndDoCoroutine(this, switchTextDuration,
                                              [target, message]
                                              {
                                                  if (Engine::Text* live = target.Get())
                                                      live->SetText(message);
                                              });
        return;
    }
    tutorial->GetGameObject().SetActive(true);
    FadeText(tutorial, 1.0f, tutorialShowDuration)->SetEase(Engine::Ease::OutCubic);
    if (auto* rect = tutorial->GetGameObject().GetComponent<Engine::RectTransform>())
    {
        // An earlier bob has to stop before the new one starts, or both would write the same y.
        if (tutorialBob)
            tutorialBob->Kill();
        Engine::Ref<Engine::RectTransform> bobbing(rect);
        float baseY = rect->AnchoredPosition.y;
        // Despite its name, tutorialMoveFrequency is passed as the duration of one pass, so a
        // larger value bobs more slowly. With the defaults, a text at y 100 moves to 150 in 2.0
        // and back in another 2.0, without end.
        tutorialBob = Engine::Tweens::Value(baseY, baseY + tutorialMoveAmplitude, tutorialMoveFrequency,
                                            [bobbing](float y)
                                            {
                                                if (auto* live = bobbing.Get())
                                                    live->AnchoredPosition.y = y;
                                            });
        tutorialBob->SetTarget(&rect->GetGameObject());
        tutorialBob->SetEase(Engine::Ease::InOutCubic).SetLoops(-1, Engine::LoopType::Yoyo);
    }
    tutorial->SetText(message);
}

void LevelUI::HideTutorialText()
{
    Engine::Text* tutorial = tutorialText.Get();
    if (tutorial == nullptr)
        return;
    Engine::Ref<Engine::Text> target(tutorial);
    // The object is switched off when the fade ends, not now, so that the fade can be seen.
    auto fade = FadeText(tutorial, 0.0f, tutorialHideDuration);
    fade->SetEase(Engine::Ease::InCubic)
        .OnComplete(
            [target]
            {
                if (Engine::Text* live = target.Get())
                    live->GetGameObject().SetActive(false);
            });
    // The bob loops forever and would not end by itself; stopping it here leaves the text at its
    // current height while it fades.
    if (tutorialBob)
        tutorialBob->Kill();
    tutorialBob.reset();
}
