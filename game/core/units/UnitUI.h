#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <memory>
#include <vector>

// Base of every floating world-space panel over a unit: it keeps facing the camera and pops in
// and out; its idle motions start once it has popped in.
class UnitUI : public Engine::Component
{
public:
    void Start() override;
    void LateUpdate() override;
    virtual void Show();
    virtual void Hide();
    virtual void HideInstant();
    Engine::GameObject* Canvas() const { return unitCanvas.Get(); }

    template <class T>
    static void ReflectUnitUI(Engine::TypeBuilder<T>& type)
    {
        type.Field("unitCanvas", &UnitUI::unitCanvas)
            .Field("showHideDuration", &UnitUI::showHideDuration)
            .Field("showCurve", &UnitUI::showCurve)
            .Field("hideCurve", &UnitUI::hideCurve)
            .Field("idleAnimators", &UnitUI::idleAnimators);
    }
    static void Reflect(Engine::TypeBuilder<UnitUI>& type) { ReflectUnitUI(type); }

    // Pops an object in (activated, scaled up to one) or out (scaled to zero, then deactivated,
    // after calls first), replacing its running tweens; or hides it at once. Shared by every
    // floating panel and bar.
    static std::shared_ptr<Engine::Tweener> PopIn(Engine::GameObject& target, float duration, const Engine::AnimationCurve& curve);
    static void PopOut(Engine::GameObject& target, float duration, const Engine::AnimationCurve& curve, Engine::Tween::Callback after = {});
    static void HideNow(Engine::GameObject& target);

protected:
    // The same with this panel's duration and curves.
    std::shared_ptr<Engine::Tweener> PopIn(Engine::GameObject& target) const { return PopIn(target, showHideDuration, showCurve); }
    void PopOut(Engine::GameObject& target) const { PopOut(target, showHideDuration, hideCurve); }

    Engine::Ref<Engine::GameObject> unitCanvas;
    float showHideDuration = 0.25f;
    Engine::AnimationCurve showCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve hideCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<Engine::Ref<Engine::GameObject>> idleAnimators;
    Engine::Ref<Engine::GameObject> mainCamera;
};
