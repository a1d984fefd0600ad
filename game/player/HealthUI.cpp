/*
 * Shows, hides and fills a health bar. The show and hide calls act on the content root, while
 * SetProgress tweens the fill and tint of the image, and either reference may be empty. Tweens are
 * killed before new values are set, so the latest call wins.
 */
#include "game/player/HealthUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/units/UnitUI.h"

#include <algorithm>

// Reads the amount on display, which trails the requested progress while a tween runs.
float HealthUI::Fill() const
{
    Engine::Image* bar = progressBarFilled.Get();
    return bar != nullptr ? bar->GetFillAmount() : 0.0f;
}

void HealthUI::ShowBar()
{
    if (Engine::GameObject* root = content.Get())
        UnitUI::PopIn(*root, showHideDuration, showCurve);
}

void HealthUI::HideBar()
{
    if (Engine::GameObject* root = content.Get())
        UnitUI::PopOut(*root, showHideDuration, hideCurve);
}

void HealthUI::HideBarInstant()
{
    if (Engine::Image* bar = progressBarFilled.Get())
    {
        // A fill tween left running would overwrite the zero on its next update.
        Engine::Tweens::Kill(bar);
        bar->SetFillAmount(0.0f);
    }
    if (Engine::GameObject* root = content.Get())
    {
        Engine::Tweens::Kill(root);
        root->GetTransform().SetLocalScale(glm::vec3(0.0f));
        root->SetActive(false);
    }
}

void HealthUI::SetProgress(float progress, float duration)
{
    Engine::Image* bar = progressBarFilled.Get();
    if (bar == nullptr)
        return;
    // The fill and tint tweens both name the bar as their target, so this one call stops the pair.
    Engine::Tweens::Kill(bar);
    float p = std::clamp(progress, 0.0f, 1.0f);
    // The closures hold a Ref, not the raw pointer, because the image may be destroyed before the
    // tweens end.
    Engine::Ref<Engine::Image> target(bar);
    auto fill = Engine::Tweens::To([target] { return target ? target->GetFillAmount() : 0.0f; },
                                   [target](float value)
                                   {
                                       if (Engine::Image* live = target.Get())
                                           live->SetFillAmount(value);
                                   },
                                   progress, duration);
    fill->SetTarget(bar).SetEase(fillEase);
    // With the default colours a progress of 0.25 gives (0.75, 0.25, 0, 1), mostly red.
    Engine::Color colour = Engine::Color::Lerp(lowHpColor, fullHpColor, p);
    auto tint = Engine::Tweens::To([target] { return target ? target->Color() : Engine::Color(); },
                                   [target](Engine::Color c)
                                   {
                                       if (Engine::Image* live = target.Get())
                                           live->SetColor(c);
                                   },
                                   colour, duration);
    tint->SetTarget(bar).SetEase(fillEase);
    // With no duration the end values are written now, without waiting for a tween update.
    if (duration <= 0.0f)
    {
        bar->SetFillAmount(p);
        bar->SetColor(colour);
    }
}
