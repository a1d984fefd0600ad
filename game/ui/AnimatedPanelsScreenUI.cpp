#include "game/ui/AnimatedPanelsScreenUI.h"

#include "engine/tween/Tweens.h"

namespace Morvane::UI
{
    void AnimatedPanelsScreenUI::KillElementsTweens()
    {
        for (const auto& element : panels)
            if (Engine::GameObject* target = element.elementTransform.Get())
                Engine::Tweens::Kill(target, false);
    }

    void AnimatedPanelsScreenUI::ZeroElements()
    {
        for (const auto& element : panels)
            if (Engine::GameObject* target = element.elementTransform.Get())
                target->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }

    void AnimatedPanelsScreenUI::Show()
    {
        BaseCanvasGroupUI::Show();
        StartRoutine(AppearCoroutine());
    }

    void AnimatedPanelsScreenUI::Hide()
    {
        KillElementsTweens();
        BaseCanvasGroupUI::Hide();
    }

    void AnimatedPanelsScreenUI::HideInstant()
    {
        KillElementsTweens();
        // Calls BaseUIBehaviour directly, past the canvas-group fade in BaseCanvasGroupUI::Hide.
        BaseUIBehaviour::HideInstant();
        ZeroElements();
    }

    Engine::Routine AnimatedPanelsScreenUI::AppearCoroutine()
    {
        KillElementsTweens();
        ZeroElements();
        for (size_t i = 0; i < panels.size(); ++i)
        {
            // Delays add up, as the waits follow one another: 0.1 and 0.2 start the elements at
            // 0.1 and 0.3. The growth itself is not awaited, so neighbouring tweens may overlap.
            // An element without a target still uses up its delay.
            co_await Engine::WaitRealSeconds{panels[i].appearElementDelay};
            // Taken after the wait, because the list can be changed through Panels() meanwhile and
            // an older reference could dangle.
            const UIElementAppearData& element = panels[i];
            Engine::GameObject* target = element.elementTransform.Get();
            if (target == nullptr)
                continue;
            target->GetTransform().SetLocalScale(glm::vec3(element.startValue));
            Engine::Tweens::Scale(target->GetTransform(), element.endValue, element.appearElementTime)->SetEase(element.appearElementEase);
        }
    }
}
