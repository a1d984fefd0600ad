/*
 * Lets a screen's elements pop in one by one and reads their settings from JSON. Show starts the
 * base fade and then a routine that sets the elements to zero scale and grows them in list order,
 * after their delays. Both ways of hiding stop the element tweens first, so that none keeps
 * scaling an element of a closing screen.
 */
#include "game/ui/AnimatedPanelsScreenUI.h"

#include "engine/tween/Tweens.h"

namespace Engine
{
    // Rows of the pop-in list as scene files write them.
    template <>
    struct FieldCodec<UIElementAppearData>
    {
        // Keys may come in any order, and an absent key leaves its field as it was. On failure,
        // fields read before the bad key have already been written, so out should not be used.
        static bool Read(const nlohmann::json& value, UIElementAppearData& out, FieldContext& context)
        {
            // The comma operator stores the message and then returns false.
            if (!value.is_object())
                return context.Error = "expected an object with elementTransform, startValue, endValue, ...", false;
            for (const auto& [key, item] : value.items())
            {
                bool ok = true;
                if (key == "elementTransform")
                    ok = FieldCodec<Ref<GameObject>>::Read(item, out.elementTransform, context);
                else if (key == "startValue")
                    ok = FieldCodec<float>::Read(item, out.startValue, context);
                else if (key == "endValue")
                    ok = FieldCodec<float>::Read(item, out.endValue, context);
                else if (key == "appearElementTime")
                    ok = FieldCodec<float>::Read(item, out.appearElementTime, context);
                else if (key == "appearElementDelay")
                    ok = FieldCodec<float>::Read(item, out.appearElementDelay, context);
                else if (key == "appearElementEase")
                {
                    std::string name;
                    ok = FieldCodec<std::string>::Read(item, name, context);
                    if (ok)
                    {
                        // Easing names come from the scene as text, so an unknown one is reported
                        // instead of falling back to a default.
                        auto ease = Easing::FromName(name);
                        if (!ease)
                            return context.Error = "unknown ease '" + name + "'", false;
                        out.appearElementEase = *ease;
                    }
                }
                else
                    return context.Error = "unknown key '" + key + "'", false;
                // Puts the key in front of the nested error, so a bad startValue is reported as
                // "startValue: " plus the reason.
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            return true;
        }
    };
}

namespace Morvane::UI
{
    void AnimatedPanelsScreenUI::Reflect(Engine::TypeBuilder<AnimatedPanelsScreenUI>& type)
    {
        ReflectCanvasGroupPanel(type);
        type.Field("panels", &AnimatedPanelsScreenUI::panels);
    }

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
