#include "game/shops/panel/Tab.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void Tab::Init()
{
    BaseUIBehaviour::Init();
    if (Engine::Button* button = tabButton.Get())
    {
        Engine::Ref<Tab> self(this);
        clickSubscription = Engine::Subscription(button->OnClick,
                                                 [self]
                                                 {
                                                     if (Tab* live = self.Get())
                                                         live->Show();
                                                 });
    }
}

void Tab::Show()
{
    BaseUIBehaviour::Show();
    if (Engine::Button* button = tabButton.Get())
        button->Interactable = false;
    ScaleButton(1.0f + activeIconScale);
    OnTabActivated.Invoke(this);
}

void Tab::Hide()
{
    BaseUIBehaviour::Hide();
    if (Engine::Button* button = tabButton.Get())
        button->Interactable = true;
    ScaleButton(1.0f - activeIconScale);
}

void Tab::ScaleButton(float scale)
{
    Engine::Button* button = tabButton.Get();
    if (button == nullptr)
        return;
    // Only the icon's own scale tweens: a running one gives way to the new state.
    Engine::Tweens::Kill(&button->GetGameObject());
    Engine::Tweens::Scale(button->GetTransform(), scale, activeIconDuration)->SetEase(activeIconCurve);
}
