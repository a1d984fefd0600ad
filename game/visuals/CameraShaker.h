#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/AssetField.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/visuals/CameraShakePreset.h"

#include <memory>

// Shakes its camera with noise for a preset's length; a new shake first undoes a running one.
class CameraShaker : public SceneSingleton<CameraShaker>
{
public:
    void Awake() override;
    void LateUpdate() override;
    void Shake(std::shared_ptr<const CameraShakePreset> shakePreset);
    void ResetCamera();
    bool Shaking() const { return time > 0.0f; }
    glm::vec3 Offset() const { return lastPos; }
    float FieldOfViewOffset() const { return lastFoV; }

private:
    float time = 0.0f;
    glm::vec3 lastPos{0.0f};
    glm::vec3 nextPos{0.0f};
    float lastFoV = 0.0f;
    float nextFoV = 0.0f;
    std::shared_ptr<const CameraShakePreset> currentShakePreset;
    Engine::Ref<Engine::Camera> cam;
};
