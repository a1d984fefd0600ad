/*
 * Pairs a screen resolution with a scene object and teaches the field reader to load that pair
 * from JSON. The reader refuses sizes that would make the ratio meaningless, so a state that loads
 * successfully from the defaults can be compared by Ratio().
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>

namespace Veltrix::CameraAspectSnapper
{
    // One screen shape the camera has a place for: the resolution it was made for and the
    // transform to put the camera at.
    struct AspectRatioState
    {
        // Portrait by default: 1920 / 1080 gives a ratio of about 1.78.
        glm::vec2 ScreenResolution{1080.0f, 1920.0f};
        Engine::Ref<Engine::GameObject> Point;

        // Height over width.
        float Ratio() const { return ScreenResolution.y / ScreenResolution.x; }
    };
}

namespace Engine
{
    template <>
    struct FieldCodec<Veltrix::CameraAspectSnapper::AspectRatioState>
    {
        // Keys may come in any order, and a missing one leaves its field in out as it was. On
        // failure, fields read earlier stay written.
        static bool Read(const nlohmann::json& value, Veltrix::CameraAspectSnapper::AspectRatioState& out, FieldContext& context)
        {
            if (!value.is_object())
                return context.Error = "an aspect ratio state is an object {\"ScreenResolution\": [w, h], \"Point\": {\"ref\": ...}}",
                       false;
            for (const auto& [key, item] : value.items())
            {
                bool ok = true;
                if (key == "ScreenResolution")
                {
                    ok = FieldCodec<glm::vec2>::Read(item, out.ScreenResolution, context);
                    // Written as a negated "above 0" so that NaN is refused too; a zero width
                    // would divide by zero in Ratio().
                    if (ok && !(out.ScreenResolution.x > 0.0f && out.ScreenResolution.y > 0.0f))
                        ok = (context.Error = "width and height must be above 0", false);
                }
                else if (key == "Point")
                    ok = FieldCodec<Ref<GameObject>>::Read(item, out.Point, context);
                else
                    return context.Error = "unknown key '" + key + "' in an aspect ratio state", false;
                // Puts the key in front of the inner message, so the error tells which field
                // failed.
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            return true;
        }
    };
}
