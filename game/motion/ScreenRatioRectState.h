#pragma once

#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>

namespace Veltrix::CameraAspectSnapper
{
    // One screen shape a rect has a layout for: the resolution it was made for and the rect's
    // anchors, pivot and size there, and the size of its text (0 keeps the text's own).
    struct ScreenRatioRectState
    {
        glm::vec2 ScreenResolution{1080.0f, 1920.0f};
        glm::vec2 AnchorMin{0.5f, 0.5f};
        glm::vec2 AnchorMax{0.5f, 0.5f};
        glm::vec2 Pivot{0.5f, 0.5f};
        glm::vec2 SizeDelta{100.0f, 100.0f};
        float FontSize = 0.0f;

        // Height over width.
        float Ratio() const { return ScreenResolution.y / ScreenResolution.x; }
    };
}

namespace Engine
{
    template <>
    struct FieldCodec<Veltrix::CameraAspectSnapper::ScreenRatioRectState>
    {
        static bool Read(const nlohmann::json& value, Veltrix::CameraAspectSnapper::ScreenRatioRectState& out, FieldContext& context)
        {
            if (!value.is_object())
                return context.Error = "a rect's aspect ratio state is an object {\"ScreenResolution\": [w, h], \"anchorMin\": "
                                       "[x, y], \"anchorMax\": [x, y], \"pivot\": [x, y], \"sizeDelta\": [w, h], \"fontSize\": n}",
                       false;
            for (const auto& [key, item] : value.items())
            {
                if (key == "fontSize")
                {
                    if (!FieldCodec<float>::Read(item, out.FontSize, context))
                        return context.Error = key + ": " + context.Error, false;
                    if (!(out.FontSize >= 0.0f))
                        return context.Error = "fontSize: must be 0 (keep the text's own) or above", false;
                    continue;
                }
                glm::vec2* target = nullptr;
                if (key == "ScreenResolution")
                    target = &out.ScreenResolution;
                else if (key == "anchorMin")
                    target = &out.AnchorMin;
                else if (key == "anchorMax")
                    target = &out.AnchorMax;
                else if (key == "pivot")
                    target = &out.Pivot;
                else if (key == "sizeDelta")
                    target = &out.SizeDelta;
                else
                    return context.Error = "unknown key '" + key + "' in a rect's aspect ratio state", false;
                bool ok = FieldCodec<glm::vec2>::Read(item, *target, context);
                if (ok && key == "ScreenResolution" && !(out.ScreenResolution.x > 0.0f && out.ScreenResolution.y > 0.0f))
                    ok = (context.Error = "width and height must be above 0", false);
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            return true;
        }
    };
}
