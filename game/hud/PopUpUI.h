#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseUIBehaviour.h"

#include <memory>

// Base of the game's pop-up panels: the content grows in over a dimmed background that closes
// the panel when tapped; the joystick is hidden while a pop-up is open.
class PopUpUI : public Morvane::UI::BaseUIBehaviour
{
public:
    void Start() override;
    void Init() override;
    void Show() override;
    void Hide() override;

    float InitAlpha() const { return initAlpha; }
    // The ways out of the panel: its close button and the dimmed background.
    Engine::Button* CancelButton() const { return cancelButton.Get(); }
    Engine::Button* BackgroundButton() const { return background.Get(); }

    template <class T>
    static void ReflectPopUp(Engine::TypeBuilder<T>& type)
    {
        ReflectPanel(type);
        type.Field("cancelButton", &PopUpUI::cancelButton)
            .Field("background", &PopUpUI::background)
            .Field("showDuration", &PopUpUI::showDuration)
            .Field("showCurve", &PopUpUI::showCurve)
            .Field("hideDuration", &PopUpUI::hideDuration)
            .Field("hideCurve", &PopUpUI::hideCurve);
    }
    static void Reflect(Engine::TypeBuilder<PopUpUI>& type) { ReflectPopUp(type); }

protected:
    Engine::Image* BackgroundImage() const;
    void KillSequence();

    Engine::Ref<Engine::Button> cancelButton;
    Engine::Ref<Engine::Button> background;
    float showDuration = 0.5f;
    Engine::AnimationCurve showCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float hideDuration = 0.5f;
    Engine::AnimationCurve hideCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float initAlpha = 0.6f;
    std::shared_ptr<Engine::Sequence> showHideSequence;

private:
    Engine::Subscription backgroundClick;
    Engine::Subscription cancelClick;
};
