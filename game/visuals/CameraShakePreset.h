#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>

// How a camera shake feels: amplitudes, length, noise speed and strength over time.
struct CameraShakePreset
{
    glm::vec3 amount{1.0f, 1.0f, 0.0f};  // x sideways, y up (world units), z field of view (degrees)
    float duration = 1.0f;
    float speed = 10.0f;
    Engine::AnimationCurve curve = Engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
    bool deltaMovement = true;

    static bool FromJson(const nlohmann::json& value, CameraShakePreset& out, Engine::FieldContext& context);
};
