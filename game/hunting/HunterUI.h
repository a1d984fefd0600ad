#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/tween/EaseField.h"
#include "engine/ui/Image.h"

// The small aim bar over a hunter: it fills while the hunter aims and drains after the shot.
class HunterUI : public Engine::Component
{
public:
    void Awake() override;
    void ShowBar();
    void HideBar();
    void HideBarInstant();
    // Only 0 and 1 are used: drained or full.
    void SetProgress(float progress, float duration, Engine::Ease ease);
    float Fill() const;
    bool Shown() const;

    static void Reflect(Engine::TypeBuilder<HunterUI>& type)
    {
        type.Field("progressBarFilled", &HunterUI::progressBarFilled)
            .Field("content", &HunterUI::content)
            .Field("showHideDuration", &HunterUI::showHideDuration)
            .Field("showCurve", &HunterUI::showCurve)
            .Field("hideCurve", &HunterUI::hideCurve);
    }

private:
    void StopFill();

    Engine::Ref<Engine::Image> progressBarFilled;
    Engine::Ref<Engine::GameObject> content;
    float showHideDuration = 0.25f;
    Engine::AnimationCurve showCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve hideCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};
