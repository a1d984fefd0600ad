#include "game/core/units/UnitUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/units/IIdleMotion.h"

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
    if (canvas == nullptr || camera == nullptr || !GetWorld().DrawsFrames())
        return;
    glm::vec3 direction = GetTransform().Position() - camera->GetTransform().Position();
    if (glm::dot(direction, direction) < 1e-8f)
        return;
    // Face along the view, then drop the yaw, keeping pitch and roll.
    Engine::Transform& transform = canvas->GetTransform();
    transform.LookAt(transform.Position() + direction);
    glm::vec3 euler = transform.EulerAngles();
    euler.y = 0.0f;
    transform.SetEulerAngles(euler);
}

std::shared_ptr<Engine::Tweener> UnitUI::PopIn(Engine::GameObject& target, float duration, const Engine::AnimationCurve& curve)
{
    Engine::Tweens::Kill(&target);
    target.SetActive(true);
    auto grow = Engine::Tweens::Scale(target.GetTransform(), 1.0f, duration);
    grow->SetEase(curve);
    return grow;
}

void UnitUI::PopOut(Engine::GameObject& target, float duration, const Engine::AnimationCurve& curve, Engine::Tween::Callback after)
{
    Engine::Tweens::Kill(&target);
    auto shrink = Engine::Tweens::Scale(target.GetTransform(), 0.0f, duration);
    shrink->SetEase(curve);
    Engine::Ref<Engine::GameObject> held(&target);
    shrink->OnComplete(
        [held, after = std::move(after)]
        {
            if (after)
                after();
            if (Engine::GameObject* live = held.Get())
                live->SetActive(false);
        });
}

void UnitUI::HideNow(Engine::GameObject& target)
{
    Engine::Tweens::Kill(&target);
    // Leaves the same end state as a finished PopOut: scale zero and inactive.
    target.GetTransform().SetLocalScale(glm::vec3(0.0f));
    target.SetActive(false);
}

void UnitUI::Show()
{
    Engine::GameObject* canvas = unitCanvas.Get();
    if (canvas == nullptr)
        return;
    Engine::Ref<UnitUI> self(this);
    PopIn(*canvas)->OnComplete(
        [self]
        {
            if (UnitUI* live = self.Get())
                for (const auto& holder : live->idleAnimators)
                    if (Engine::GameObject* object = holder.Get())
                        for (Engine::Component* component : object->GetComponents<Engine::Component>())
                            if (auto* idle = dynamic_cast<IIdleMotion*>(component))
                                idle->PlayIdle();
        });
}

void UnitUI::Hide()
{
    if (Engine::GameObject* canvas = unitCanvas.Get())
        PopOut(*canvas);
}

void UnitUI::HideInstant()
{
    if (Engine::GameObject* canvas = unitCanvas.Get())
        HideNow(*canvas);
}
