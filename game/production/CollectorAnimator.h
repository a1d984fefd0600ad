/*
 * Holds the leaves, opened angles, timings and curves behind a pair of door tweens, which Reflect
 * exposes as fields. OpenDoor and CloseDoor record the requested state, then hand their own
 * angles, duration and curve to Swing.
 */
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

// Swings the collector's two door leaves open and shut; each call restarts from where they are.
class CollectorAnimator : public Engine::Component
{
public:
    void OpenDoor();
    void CloseDoor();
    // Tells which way the door was last sent, not whether the swing has finished: it turns true as
    // soon as OpenDoor is called.
    bool IsOpen() const { return open; }

    static void Reflect(Engine::TypeBuilder<CollectorAnimator>& type)
    {
        type.Field("leftDoor", &CollectorAnimator::leftDoor)
            .Field("rightDoor", &CollectorAnimator::rightDoor)
            .Field("leftOpenedRotation", &CollectorAnimator::leftOpenedRotation)
            .Field("rightOpenedRotation", &CollectorAnimator::rightOpenedRotation)
            .Field("openDuration", &CollectorAnimator::openDuration)
            .Field("openCurve", &CollectorAnimator::openCurve)
            .Field("closeDuration", &CollectorAnimator::closeDuration)
            .Field("closeCurve", &CollectorAnimator::closeCurve);
    }

private:
    void Swing(glm::vec3 left, glm::vec3 right, float duration, const Engine::AnimationCurve& curve);

    Engine::Ref<Engine::GameObject> leftDoor;
    Engine::Ref<Engine::GameObject> rightDoor;
    // Euler angles in degrees, measured from the closed pose at zero rotation; a leaf left at the
    // default does not move on opening.
    glm::vec3 leftOpenedRotation{0.0f};
    glm::vec3 rightOpenedRotation{0.0f};
    float openDuration = 1.0f;
    Engine::AnimationCurve openCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float closeDuration = 1.0f;
    Engine::AnimationCurve closeCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool open = false;
};
