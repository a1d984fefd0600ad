#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

// A model's one shape key, 0..100: weight 0 shows its object at the rest pose, weight 100 at the
// shape's pose, in between a blend of the two (position, scale and tilt). Machine parts (tank
// fill, blade travel, press stroke) are driven through it.
class MorphTarget : public Engine::Component
{
public:
    void Awake() override;

    float GetBlendShapeWeight() const { return weight; }
    void SetBlendShapeWeight(float value);

    static void Reflect(Engine::TypeBuilder<MorphTarget>& type);

private:
    void Apply();

    glm::vec3 restPosition{0.0f};
    glm::vec3 restScale{1.0f};
    glm::vec3 restEuler{0.0f};
    glm::vec3 shapePosition{0.0f};
    glm::vec3 shapeScale{1.0f};
    glm::vec3 shapeEuler{0.0f};
    // Which channels the shape drives; others stay free for tweens (a spinning blade).
    bool drivesPosition = true;
    bool drivesScale = true;
    bool drivesRotation = false;
    float weight = 0.0f;
};
