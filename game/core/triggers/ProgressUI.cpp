/*
 * Drives an image's fill amount, either at once or through a tween, and adds a scale punch. Both
 * SetProgress overloads kill the previous fill tween first, so two never write the same bar.
 * Progress reads the image itself, so during an animation it gives the fill shown at that moment.
 */
#include "game/core/triggers/ProgressUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void ProgressUI::Start() { SetProgress(0.0f); }

float ProgressUI::Progress() const
{
    Engine::Image* bar = fullBar.Get();
    return bar != nullptr ? bar->GetFillAmount() : 0.0f;
}

void ProgressUI::SetProgress(float progress)
{
    if (fillTween)
        fillTween->Kill();
    fillTween.reset();
    if (Engine::Image* bar = fullBar.Get())
        bar->SetFillAmount(progress);
}

void ProgressUI::SetProgress(float progress, float duration, Engine::Ease fillEase)
{
    if (fillTween)
        fillTween->Kill();
    Engine::Image* bar = fullBar.Get();
    if (bar == nullptr)
        return;
    // The image may be destroyed before the tween ends, so the callbacks hold a Ref and check it
    // at each step.
    Engine::Ref<Engine::Image> target(bar);
    // The getter supplies the starting fill: a drain begun at 0.4 runs from 0.4 to 0.
    auto tween = Engine::Tweens::To([target] { return target ? target->GetFillAmount() : 0.0f; },
                                    [target](float value)
                                    {
                                        if (auto* live = target.Get())
                                            live->SetFillAmount(value);
                                    },
                                    progress, duration);
    tween->SetTarget(bar).SetEase(fillEase);
    fillTween = tween;
}

void ProgressUI::Bounce()
{
    Engine::Image* bar = fullBar.Get();
    // Without a bar image the punch lands on this object instead.
    Engine::GameObject& object = bar != nullptr ? bar->GetGameObject() : GetGameObject();
    // Finish a running punch first so the bar never grows from a half-punched scale.
    Engine::Tweens::Kill(&object, true);
    Engine::Tweens::PunchScale(object.GetTransform(), glm::vec3(punchPower), punchDuration, punchVibrato, 1.0f);
}
