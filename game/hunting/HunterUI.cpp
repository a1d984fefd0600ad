#include "game/hunting/HunterUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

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
    Engine::GameObject* root = content.Get();
    if (root == nullptr)
        return;
    Engine::Tweens::Kill(root);
    root->SetActive(true);
    Engine::Tweens::Scale(root->GetTransform(), 1.0f, showHideDuration)->SetEase(showCurve);
}

void HunterUI::HideBar()
{
    Engine::GameObject* root = content.Get();
    if (root == nullptr)
        return;
    Engine::Tweens::Kill(root);
    Engine::Ref<HunterUI> self(this);
    Engine::Tweens::Scale(root->GetTransform(), 0.0f, showHideDuration)
        ->SetEase(hideCurve)
        .OnComplete(
            [self]
            {
                HunterUI* live = self.Get();
                if (live == nullptr)
                    return;
                live->StopFill();
                if (Engine::Image* bar = live->progressBarFilled.Get())
                    bar->SetFillAmount(0.0f);
                if (Engine::GameObject* panel = live->content.Get())
                    panel->SetActive(false);
            });
}

void HunterUI::HideBarInstant()
{
    StopFill();
    if (Engine::Image* bar = progressBarFilled.Get())
        bar->SetFillAmount(0.0f);
    if (Engine::GameObject* root = content.Get())
    {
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
    if (duration <= 0.0f)
    {
        bar->SetFillAmount(progress);
        return;
    }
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
