/*
 * Poses an object by blending between a rest and a shape transform. Each weight change recomputes
 * the pose from these two ends, not from the current transform, so repeated changes do not drift.
 */
#include "game/production/MorphTarget.h"

#include "engine/core/Transform.h"

#include <algorithm>

void MorphTarget::Reflect(Engine::TypeBuilder<MorphTarget>& type)
{
    type.Field("restPosition", &MorphTarget::restPosition)
        .Field("restScale", &MorphTarget::restScale)
        .Field("restEuler", &MorphTarget::restEuler)
        .Field("shapePosition", &MorphTarget::shapePosition)
        .Field("shapeScale", &MorphTarget::shapeScale)
        .Field("shapeEuler", &MorphTarget::shapeEuler)
        .Field("drivesPosition", &MorphTarget::drivesPosition)
        .Field("drivesScale", &MorphTarget::drivesScale)
        .Field("drivesRotation", &MorphTarget::drivesRotation)
        .Field("weight", &MorphTarget::weight);
}

// Puts the part in the pose of its loaded weight before anything drives it.
void MorphTarget::Awake() { Apply(); }

void MorphTarget::SetBlendShapeWeight(float value)
{
    weight = value;
    Apply();
}

void MorphTarget::Apply()
{
    // Curves may overshoot, so the blend is not clamped beyond keeping the scale positive.
    const float t = weight / 100.0f;
    // Rest scale 1 and shape scale 3 at weight 25 give 1.5, and at weight 120 give 3.4. A channel
    // whose flag is off is not written, so a tween can turn the object while its weight changes.
    Engine::Transform& transform = GetTransform();
    if (drivesPosition)
        transform.SetLocalPosition(restPosition + (shapePosition - restPosition) * t);
    if (drivesScale)
        transform.SetLocalScale(glm::max(restScale + (shapeScale - restScale) * t, glm::vec3(0.0001f)));
    if (drivesRotation)
        transform.SetLocalEulerAngles(restEuler + (shapeEuler - restEuler) * t);
}
