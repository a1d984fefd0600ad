#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

// Keeps a level's framing across screen shapes: the framed width, the framed height, or a blend.
// With keepWholeFrame the designed frame always fits whole: the width on screens narrower than the
// design, the height on wider ones (square and landscape windows), so nothing framed is cut off.
class CameraConstantWidth : public Engine::Component
{
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    static void Reflect(Engine::TypeBuilder<CameraConstantWidth>& type)
    {
        type.Field("defaultResolution", &CameraConstantWidth::defaultResolution)
            .Field("widthOrHeight", &CameraConstantWidth::widthOrHeight)
            .Field("keepWholeFrame", &CameraConstantWidth::keepWholeFrame);
    }

private:
    glm::vec2 defaultResolution{1080.0f, 1920.0f};
    float widthOrHeight = 0.0f;
    bool keepWholeFrame = false;
    Engine::Ref<Engine::Camera> cam;
    // Start replaces this and the values below when a camera is found.
    float initialSize = 5.0f;
    float targetAspect = 0.5625f;
    float initialFov = 60.0f;
    float horizontalFov = 40.0f;
};
