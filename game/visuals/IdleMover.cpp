/*
 * Starts an endless tween between the object's position at the call and a point amplitude above
 * it.
 */
#include "game/visuals/IdleMover.h"

#include "engine/tween/Tweens.h"

void IdleMover::PlayIdle()
{
    // With the object at y 2 and amplitude 1, it swings between 2 and 3.
    glm::vec3 top = GetTransform().Position() + glm::vec3(0.0f, amplitude, 0.0f);
    Engine::Tweens::Move(GetTransform(), top, interval)->SetEase(ease).SetLoops(-1, Engine::LoopType::Yoyo);
}
