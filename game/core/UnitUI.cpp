/*
 * Keeps a unit's canvas turned along the camera's view and scales it in and out. Show and Hide
 * both kill the canvas's running tweens first, so the latest call decides where it ends up. The
 * canvas is active before it grows and is switched off only after it has shrunk.
 */
#include "game/core/UnitUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/visuals/IdleAnimator.h"

#include <glm/gtc/quaternion.hpp>

void UnitUI::Start()
{
    if (Engine::Camera* camera = Engine::Camera::Main(GetWorld()))
        mainCamera = &camera->GetGameObject();
}

void UnitUI::LateUpdate()
{
    Engine::GameObject* canvas = unitCanvas.Get();
    Engine::GameObject* camera = mainCamera.Get();
    if (canvas == nullptr || camera == nullptr)
        return;
    glm::vec3 direction = GetTransform().Position() - camera->GetTransform().Position();
    // Compares the squared length, so the limit is a distance of 0.0001 units. Closer than that
    // there is no usable direction to look along.
    if (glm::dot(direction, direction) < 1e-8f)
        return;
    // Face along the view, then drop the yaw, keeping pitch and roll.
    Engine::Transform& transform = canvas->GetTransform();
    // The point looked at lies beyond the canvas, away from the camera. With the camera at (0, 10,
    // -10) and the unit at the origin, the direction is (0, -10, 10).
    transform.LookAt(transform.Position() + direction);
    glm::vec3 euler = transform.EulerAngles();
    euler.y = 0.0f;
    transform.SetEulerAngles(euler);
}

void UnitUI::Show()
{
    Engine::GameObject* canvas = unitCanvas.Get();
    if (canvas == nullptr)
        return;
    Engine::Tweens::Kill(canvas);
    canvas->SetActive(true);
    auto grow = Engine::Tweens::Scale(canvas->GetTransform(), 1.0f, showHideDuration);
    grow->SetEase(showCurve);
    Engine::Ref<UnitUI> self(this);
    // The idle animations wait until the canvas is at full size. The component may be gone by
    // then, so it is reached through a Ref, as is each holder.
    grow->OnComplete([self] {
        if (UnitUI* live = self.Get())
            for (const auto& holder : live->idleAnimators)
                if (Engine::GameObject* object = holder.Get())
                    for (IdleAnimator* idle : object->GetComponents<IdleAnimator>())
                        idle->PlayIdle();
    });
}

void UnitUI::Hide()
{
    Engine::GameObject* canvas = unitCanvas.Get();
    if (canvas == nullptr)
        return;
    Engine::Tweens::Kill(canvas);
    auto shrink = Engine::Tweens::Scale(canvas->GetTransform(), 0.0f, showHideDuration);
    shrink->SetEase(hideCurve);
    Engine::Ref<Engine::GameObject> target(canvas);
    // Switching the canvas off earlier would hide the shrinking. The handler holds the canvas and
    // not this component, so it does not need the component to still exist.
    shrink->OnComplete([target] {
        if (Engine::GameObject* live = target.Get())
            live->SetActive(false);
    });
}

void UnitUI::HideInstant()
{
    Engine::GameObject* canvas = unitCanvas.Get();
    if (canvas == nullptr)
        return;
    Engine::Tweens::Kill(canvas);
    // Leaves the canvas as a finished Hide does, at scale 0 and inactive, so Show can start from
    // the same state after either.
    canvas->GetTransform().SetLocalScale(glm::vec3(0.0f));
    canvas->SetActive(false);
}
