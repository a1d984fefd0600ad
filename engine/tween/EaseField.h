/*
 * Lets the scene field reader load an Ease from a JSON string by looking it up with
 * Easing::FromName.
 */
#pragma once

#include "engine/scene/FieldCodec.h"
#include "engine/tween/Ease.h"

namespace Engine
{
    // Eases are written by name in scene files: "OutBounce".
    template <>
    struct FieldCodec<Ease>
    {
        static bool Read(const nlohmann::json& value, Ease& out, FieldContext& context)
        {
            // The comma expression stores the error and then returns false.
            if (!value.is_string())
                return context.Error = "expected an ease name such as \"OutCubic\", found " + Detail::Describe(value), false;
            auto ease = Easing::FromName(value.get<std::string>());
            if (!ease)
                return context.Error = "unknown ease \"" + value.get<std::string>() + "\"", false;
            // Assigned last, so a failed read leaves out unchanged.
            out = *ease;
            return true;
        }
    };
}
