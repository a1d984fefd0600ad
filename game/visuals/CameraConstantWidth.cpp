#include "game/visuals/CameraConstantWidth.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void CameraConstantWidth::Awake() { cam = GetGameObject().GetComponent<Engine::Camera>(); }

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio)
{
    float hFov = hFovInDeg * std::numbers::pi_v<float> / 180.0f;
    return 2.0f * std::atan(std::tan(hFov / 2.0f) / aspectRatio) * 180.0f / std::numbers::pi_v<float>;
}

void CameraConstantWidth::Start()
{
    Engine::Camera* camera = cam.Get();
    if (camera == nullptr)
        return;
    initialSize = camera->OrthographicSize;
    targetAspect = defaultResolution.y != 0.0f ? defaultResolution.x / defaultResolution.y : 1.0f;
    initialFov = camera->FieldOfView;
    // The inverse aspect turns the formula round, from vertical to horizontal: 60 degrees at
    // 0.5625 gives about 36.
    horizontalFov = CalcVerticalFov(initialFov, 1.0f / targetAspect);
}

void CameraConstantWidth::Update()
{
    Engine::Camera* camera = cam.Get();
    Engine::Input* input = GetWorld().GetService<Engine::Input>();
    if (camera == nullptr || input == nullptr)
        return;
    float aspect = static_cast<float>(input->ScreenWidth()) / static_cast<float>(std::max(1, input->ScreenHeight()));
    float blend = std::clamp(widthOrHeight, 0.0f, 1.0f);
    if (camera->Orthographic)
    {
        float constantWidthSize = initialSize * targetAspect / aspect;
        float size = constantWidthSize + (initialSize - constantWidthSize) * blend;
        camera->OrthographicSize = keepWholeFrame ? std::max(size, initialSize) : size;
    }
    else
    {
        float constantWidthFov = CalcVerticalFov(horizontalFov, aspect);
        float fov = constantWidthFov + (initialFov - constantWidthFov) * blend;
        camera->FieldOfView = keepWholeFrame ? std::max(fov, initialFov) : fov;
    }
}
