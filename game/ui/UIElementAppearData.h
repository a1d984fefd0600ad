#pragma once

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Ease.h"

// One element of a screen's staggered pop-in.
struct UIElementAppearData
{
    // Refers to the game object, not to its transform.
    Engine::Ref<Engine::GameObject> elementTransform;
    float startValue = 0.0f;
    float endValue = 1.0f;
    float appearElementTime = 0.3f;
    float appearElementDelay = 0.2f;
    Engine::Ease appearElementEase = Engine::Ease::OutBounce;
};

namespace Engine
{
    // Rows of the pop-in list as scene files write them.
    template <>
    struct FieldCodec<UIElementAppearData>
    {
        static bool Read(const nlohmann::json& value, UIElementAppearData& out, FieldContext& context)
        {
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
                        auto ease = Easing::FromName(name);
                        if (!ease)
                            return context.Error = "unknown ease '" + name + "'", false;
                        out.appearElementEase = *ease;
                    }
                }
                else
                    return context.Error = "unknown key '" + key + "'", false;
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            return true;
        }
    };
}
