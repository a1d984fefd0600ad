/*
 * Turns the two door leaves to their stored opened angles or back to zero rotation through one
 * shared tween helper.
 */
#include "game/production/CollectorAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

void CollectorAnimator::Swing(glm::vec3 left, glm::vec3 right, float duration, const Engine::AnimationCurve& curve)
{
    for (auto [leaf, angles] : {std::pair{leftDoor.Get(), left}, std::pair{rightDoor.Get(), right}})
    {
        if (leaf == nullptr)
            continue;
        // A tween still running on the leaf would fight the new one, so a call in mid-swing drops
        // it first.
        Engine::Tweens::Kill(leaf);
        auto turn = Engine::Tweens::Rotate(leaf->GetTransform(), glm::quat(glm::radians(angles)), duration);
        turn->SetEase(curve);
    }
}

void CollectorAnimator::OpenDoor()
{
    open = true;
    Swing(leftOpenedRotation, rightOpenedRotation, openDuration, openCurve);
}

void CollectorAnimator::CloseDoor()
{
    open = false;
    Swing(glm::vec3(0.0f), glm::vec3(0.0f), closeDuration, closeCurve);
}
