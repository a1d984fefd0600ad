#include "game/hud/LevelUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/hud/HuntZoneUI.h"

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

HuntZoneUI* LevelUI::GetHuntZoneUI() const
{
    Engine::Component* component = huntZoneUI.Get();
    return component != nullptr ? component->GetGameObject().GetComponent<HuntZoneUI>() : nullptr;
}

// A label may carry a canvas group (with a backing plate under the text): then the group fades.
Engine::CanvasGroup* LevelUI::GroupOf(Engine::Text* text)
{
    return text != nullptr ? text->GetGameObject().GetComponent<Engine::CanvasGroup>() : nullptr;
}

const Engine::Object* LevelUI::FadeTarget(Engine::Text* text)
{
    if (Engine::CanvasGroup* group = GroupOf(text))
        return group;
    return text;
}

void LevelUI::SetAlpha(Engine::Text* text, float alpha)
{
    if (text == nullptr)
        return;
    if (Engine::CanvasGroup* group = GroupOf(text))
    {
        group->Alpha = alpha;
        return;
    }
    Engine::Color colour = text->Color();
    colour.a = alpha;
    text->SetColor(colour);
}

std::shared_ptr<Engine::Tweener> LevelUI::FadeText(Engine::Text* text, float alpha, float duration)
{
    if (Engine::CanvasGroup* group = GroupOf(text))
        return Engine::UiTweens::Fade(group, alpha, duration);
    return Engine::UiTweens::Fade(text, alpha, duration);
}

void LevelUI::Start() { Prepare(); }

void LevelUI::Prepare()
{
    // The level's systems may speak before this HUD's own first frame: whichever comes first sets up.
    if (prepared)
        return;
    prepared = true;
    if (Engine::Text* alarm = alarmText.Get())
    {
        defaultAlarmTextScale = alarm->GetTransform().LocalScale();
        SetAlpha(alarm, 0.0f);
        alarm->GetGameObject().SetActive(false);
    }
    if (Engine::Text* tutorial = tutorialText.Get())
    {
        SetAlpha(tutorial, 0.0f);
        tutorial->GetGameObject().SetActive(false);
        if (auto* rect = tutorial->GetGameObject().GetComponent<Engine::RectTransform>())
            tutorialRestY = rect->AnchoredPosition.y;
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
    Prepare();
    Engine::Text* alarm = alarmText.Get();
    if (alarm == nullptr)
        return;
    if (alarmSequence)
    {
        alarmSequence->Kill(true);
        alarmSequence.reset();
        alarm->GetTransform().SetLocalScale(defaultAlarmTextScale);
    }
    Engine::Tweens::Kill(FadeTarget(alarm));  // an early hide still fading
    alarm->SetText(text);
    alarm->GetGameObject().SetActive(true);

    alarmSequence = Engine::Tweens::CreateSequence();
    alarmSequence->SetTarget(this);
    auto appear = FadeText(alarm, 1.0f, alarmShowDuration);
    appear->SetEase(Engine::Ease::OutCubic);
    alarmSequence->Append(appear);
    alarmSequence->Join(Engine::Tweens::PunchScale(alarm->GetTransform(), defaultAlarmTextScale * alarmPunchPower, alarmShakeDuration,
                                                   alarmShakeVibrato, 1.0f));
    auto fade = FadeText(alarm, 0.0f, alarmHideDuration);
    fade->SetEase(Engine::Ease::InCubic);
    alarmSequence->Append(fade);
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

void LevelUI::HideWarningText(const std::string& text)
{
    Engine::Text* alarm = alarmText.Get();
    if (alarm == nullptr || !alarmSequence || alarm->GetText() != text)
        return;
    alarmSequence->Kill();
    alarmSequence.reset();
    alarm->GetTransform().SetLocalScale(defaultAlarmTextScale);
    Engine::Tweens::Kill(FadeTarget(alarm));
    Engine::Ref<Engine::Text> target(alarm);
    FadeText(alarm, 0.0f, alarmHideDuration)
        ->SetEase(Engine::Ease::InCubic)
        .OnComplete(
            [target]
            {
                if (Engine::Text* live = target.Get())
                    live->GetGameObject().SetActive(false);
            });
}

void LevelUI::SetTutorialText(const std::string& message)
{
    Prepare();
    Engine::Text* tutorial = tutorialText.Get();
    if (tutorial == nullptr)
        return;
    // A fade still running (a hide, or the previous cross-fade) gives way to this message.
    Engine::Tweens::Kill(FadeTarget(tutorial));
    if (tutorialSwap.IsValid())
        StopRoutine(tutorialSwap);
    tutorialSwap = {};
    if (tutorialShowing)
    {
        // Cross-fade: out, swap the text while invisible, back in; the bob carries on.
        auto sequence = Engine::Tweens::CreateSequence();
        sequence->SetTarget(FadeTarget(tutorial));
        auto out = FadeText(tutorial, 0.0f, switchTextDuration);
        out->SetEase(Engine::Ease::InCubic);
        auto in = FadeText(tutorial, 1.0f, switchTextDuration);
        in->SetEase(Engine::Ease::OutCubic);
        sequence->Append(out).Append(in);
        pendingTutorialText = message;
        tutorialSwap = StartRoutine(SwapTutorialText(switchTextDuration));
        return;
    }
    tutorialShowing = true;
    tutorial->GetGameObject().SetActive(true);
    FadeText(tutorial, 1.0f, tutorialShowDuration)->SetEase(Engine::Ease::OutCubic);
    if (auto* rect = tutorial->GetGameObject().GetComponent<Engine::RectTransform>())
    {
        if (tutorialBob)
            tutorialBob->Kill();
        // Each bob starts from the label's resting height, so repeated stages do not walk it up the screen.
        rect->AnchoredPosition.y = tutorialRestY;
        Engine::Ref<Engine::RectTransform> bobbing(rect);
        tutorialBob = Engine::Tweens::Value(tutorialRestY, tutorialRestY + tutorialMoveAmplitude, tutorialMoveFrequency,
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

Engine::Routine LevelUI::SwapTutorialText(float delay)
{
    co_await Engine::WaitSeconds{delay};
    tutorialSwap = {};
    if (Engine::Text* tutorial = tutorialText.Get())
        tutorial->SetText(pendingTutorialText);
}

void LevelUI::HideTutorialText()
{
    Engine::Text* tutorial = tutorialText.Get();
    if (tutorial == nullptr || !tutorialShowing)
        return;
    tutorialShowing = false;
    Engine::Tweens::Kill(FadeTarget(tutorial));
    if (tutorialSwap.IsValid())
    {
        // The label fades out anyway: it may as well carry the newest message.
        StopRoutine(tutorialSwap);
        tutorial->SetText(pendingTutorialText);
    }
    tutorialSwap = {};
    Engine::Ref<Engine::Text> target(tutorial);
    auto fade = FadeText(tutorial, 0.0f, tutorialHideDuration);
    fade->SetEase(Engine::Ease::InCubic)
        .OnComplete(
            [target]
            {
                if (Engine::Text* live = target.Get())
                    live->GetGameObject().SetActive(false);
            });
    if (tutorialBob)
        tutorialBob->Kill();
    tutorialBob.reset();
}
