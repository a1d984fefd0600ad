#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseUIBehaviour.h"

#include <memory>

// One page of a tab set: its button shows it; the shown tab's button grows and stops taking taps,
// the hidden ones' shrink and take them again.
class Tab : public Morvane::UI::BaseUIBehaviour
{
public:
    Engine::Event<Tab*> OnTabActivated;

    void Init() override;
    void Show() override;
    void Hide() override;

    Engine::Button* TabButton() const { return tabButton.Get(); }

    static void Reflect(Engine::TypeBuilder<Tab>& type)
    {
        ReflectPanel(type);
        type.Field("tabButton", &Tab::tabButton)
            .Field("activeIconScale", &Tab::activeIconScale)
            .Field("activeIconDuration", &Tab::activeIconDuration)
            .Field("activeIconCurve", &Tab::activeIconCurve);
    }

private:
    void ScaleButton(float scale);

    Engine::Ref<Engine::Button> tabButton;
    float activeIconScale = 0.2f;
    float activeIconDuration = 0.25f;
    Engine::AnimationCurve activeIconCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::Subscription clickSubscription;
};
