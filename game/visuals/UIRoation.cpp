/*
 * Spins an object about its local Z axis with a tween that starts on enable and is killed on
 * disable. The game object is the tween's target, which is how OnDisable finds it again.
 */
#include "game/visuals/UIRoation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void UIRoation::OnEnable()
{
    Engine::Transform* transform = &GetTransform();
    Engine::Ref<Engine::GameObject> object(&GetGameObject());
    // Each update turns from this fixed start rotation, so rounding errors do not add up: at speed
    // 90, two seconds give start times 180 degrees.
    auto start = std::make_shared<glm::quat>(transform->LocalRotation());
    float speed = rotationSpeed;
    // Incremental: the angle keeps growing past 360 instead of snapping back.
    auto tween = Engine::Tweens::To([] { return 0.0f; },
                                    [object, start, speed](float seconds)
                                    {
                                        if (Engine::GameObject* live = object.Get())
                                            live->GetTransform().SetLocalRotation(
                                                *start * glm::angleAxis(glm::radians(speed * seconds), glm::vec3(0, 0, 1)));
                                    },
                                    1.0e6f, 1.0e6f);
    tween->SetTarget(&GetGameObject()).SetEase(Engine::Ease::Linear);
}

void UIRoation::OnDisable() { Engine::Tweens::Kill(&GetGameObject(), false); }
