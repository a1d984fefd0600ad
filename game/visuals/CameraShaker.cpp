/*
 * Counts a shake's remaining time down in LateUpdate and turns noise, scaled by the preset's
 * curve, into small offsets of the camera's position and field of view. The offsets applied last
 * are remembered, so that the next frame can add just the difference to the field of view and
 * ResetCamera can take it off at the end.
 */
#include "game/visuals/CameraShaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/PerlinNoise.h"
#include "engine/core/World.h"

void CameraShaker::Awake()
{
    SceneSingleton::Awake();
    cam = GetGameObject().GetComponent<Engine::Camera>();
}

void CameraShaker::Shake(std::shared_ptr<const CameraShakePreset> shakePreset)
{
    if (!shakePreset)
        return;
    currentShakePreset = std::move(shakePreset);
    time = currentShakePreset->duration;
    ResetCamera();
}

void CameraShaker::ResetCamera()
{
    if (currentShakePreset && currentShakePreset->deltaMovement)
        GetTransform().Translate(-lastPos, Engine::Space::Self);
    if (Engine::Camera* camera = cam.Get())
        camera->FieldOfView -= lastFoV;
    lastPos = nextPos = glm::vec3(0.0f);
    lastFoV = nextFoV = 0.0f;
}

void CameraShaker::LateUpdate()
{
    if (time <= 0.0f || !currentShakePreset)
        return;
    time -= GetWorld().GetTime().DeltaTime();
    if (time <= 0.0f)
    {
        ResetCamera();
        time = 0.0f;
        return;
    }
    const CameraShakePreset& preset = *currentShakePreset;
    const float t = time;
    const float s = preset.speed;
    // The time runs down, so this is the share already elapsed: 0.25 left of 1 reads the curve at
    // 0.75.
    float k = preset.curve.Evaluate(1.0f - t / preset.duration);
    // Taking 0.5 off lets the offset go both ways: a sample of 0.3 gives -0.2.
    float nx = Engine::PerlinNoise::Sample(t * s, 2.0f * t * s) - 0.5f;
    float ny = Engine::PerlinNoise::Sample(2.0f * t * s, t * s) - 0.5f;
    float nf = Engine::PerlinNoise::Sample(2.0f * t * s, 2.0f * t * s) - 0.5f;
    // Offsets in the shaker's own axes: x right, y up.
    nextPos = glm::vec3(preset.amount.x * nx * k, preset.amount.y * ny * k, 0.0f);
    nextFoV = preset.amount.z * nf * k;
    if (Engine::Camera* camera = cam.Get())
        camera->FieldOfView += nextFoV - lastFoV;
    GetTransform().Translate(preset.deltaMovement ? nextPos - lastPos : nextPos, Engine::Space::Self);
    lastPos = nextPos;
    lastFoV = nextFoV;
}
