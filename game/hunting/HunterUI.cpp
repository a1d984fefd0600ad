/*
 * Drives a progress bar whose fill is tweened and whose content object pops in and out. Fill
 * tweens carry the bar image as their target, which lets StopFill end them by that image before
 * another fill or a reset writes the same value. Showing and hiding work on the content object
 * instead, so each kind of motion can be stopped on its own. A missing image or content object
 * makes the matching step do nothing.
 */
#include "game/hunting/HunterUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/units/UnitUI.h"

void HunterUI::Awake()
{
    // A bar that shows progress is a filled image; files cannot name an image's type.
    if (Engine::Image* bar = progressBarFilled.Get())
        bar->Type = Engine::ImageType::Filled;
}

float HunterUI::Fill() const
{
    Engine::Image* bar = progressBarFilled.Get();
    return bar != nullptr ? bar->GetFillAmount() : 0.0f;
}

bool HunterUI::Shown() const
{
    Engine::GameObject* root = content.Get();
    return root != nullptr && root->ActiveSelf();
}

void HunterUI::StopFill()
{
    if (Engine::Image* bar = progressBarFilled.Get())
        Engine::Tweens::Kill(bar);
}

void HunterUI::ShowBar()
{
    if (Engine::GameObject* root = content.Get())
        UnitUI::PopIn(*root, showHideDuration, showCurve);
}

void HunterUI::HideBar()
{
    Engine::GameObject* root = content.Get();
    if (root == nullptr)
        return;
    // The callback may run after this component is gone, so it holds a Ref and looks the object up
    // again rather than capturing this.
    Engine::Ref<HunterUI> self(this);
    UnitUI::PopOut(*root, showHideDuration, hideCurve,
                   [self]
                   {
                       if (HunterUI* live = self.Get())
                       {
                           live->StopFill();
                           if (Engine::Image* bar = live->progressBarFilled.Get())
                               bar->SetFillAmount(0.0f);
                       }
                   });
}

void HunterUI::HideBarInstant()
{
    // Comes before the reset, because a fill still running would write over the zero on its next
    // step.
    StopFill();
    if (Engine::Image* bar = progressBarFilled.Get())
        bar->SetFillAmount(0.0f);
    if (Engine::GameObject* root = content.Get())
    {
        // Tweens on the root end first so that none can overwrite the zero scale.
        Engine::Tweens::Kill(root);
        root->GetTransform().SetLocalScale(glm::vec3(0.0f));
        root->SetActive(false);
    }
}

void HunterUI::SetProgress(float progress, float duration, Engine::Ease ease)
{
    Engine::Image* bar = progressBarFilled.Get();
    if (bar == nullptr)
        return;
    StopFill();
    // A zero or negative duration sets the value at once, and ease plays no part.
    if (duration <= 0.0f)
    {
        bar->SetFillAmount(progress);
        return;
    }
    // Both lambdas go through this Ref, so a tween that outlives the image reads 0 and writes
    // nothing.
    Engine::Ref<Engine::Image> target(bar);
    Engine::Tweens::To([target] { return target ? target->GetFillAmount() : 0.0f; },
                       [target](float value)
                       {
                           if (Engine::Image* live = target.Get())
                               live->SetFillAmount(value);
                       },
                       progress, duration)
        ->SetTarget(bar)
        .SetEase(ease);
}
