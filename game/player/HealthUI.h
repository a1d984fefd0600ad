/*
 * Declares a component with two scene references, one to the image that is filled and tinted and
 * one to the root that is scaled and switched off, along with the timing, curves and colours that
 * Reflect exposes to scene files.
 */
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/tween/EaseField.h"
#include "engine/ui/Image.h"

// The small hit-point bar over the character.
class HealthUI : public Engine::Component
{
public:
    void ShowBar();
    void HideBar();
    void HideBarInstant();
    // Progress is a fraction, 1 being full health; the colour blend clamps it to 0..1.
    void SetProgress(float progress, float duration);
    float Fill() const;

    static void Reflect(Engine::TypeBuilder<HealthUI>& type)
    {
        type.Field("progressBarFilled", &HealthUI::progressBarFilled)
            .Field("content", &HealthUI::content)
            .Field("showHideDuration", &HealthUI::showHideDuration)
            .Field("showCurve", &HealthUI::showCurve)
            .Field("hideCurve", &HealthUI::hideCurve)
            .Field("fillEase", &HealthUI::fillEase)
            .Field("fullHpColor", &HealthUI::fullHpColor)
            .Field("lowHpColor", &HealthUI::lowHpColor);
    }

private:
    Engine::Ref<Engine::Image> progressBarFilled;
    Engine::Ref<Engine::GameObject> content;
    // Shared by ShowBar and HideBar; SetProgress gets its own duration from the caller.
    float showHideDuration = 0.25f;
    Engine::AnimationCurve showCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve hideCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::Ease fillEase = Engine::Ease::OutBounce;
    Engine::Color fullHpColor{0, 1, 0, 1};
    Engine::Color lowHpColor{1, 0, 0, 1};
};
