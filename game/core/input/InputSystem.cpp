/*
 * Turns pointer callbacks into game events and offers a polled drag delta beside them. The
 * callbacks check for a main camera first, while GetInput works without one and keeps its own
 * state between calls.
 */
#include "game/core/input/InputSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

void InputSystem::Awake()
{
    // The base call registers this object as the instance; without it InstanceOrNull would stay
    // null and SwipeSystem could not subscribe.
    SceneSingleton::Awake();
    mainCamera = Engine::Camera::Main(GetWorld());
}

void InputSystem::Start()
{
    if (Engine::Input* input = GetWorld().GetService<Engine::Input>())
        input->SetMultiTouchEnabled(isMultitouchEnabled);
}

Engine::Camera* InputSystem::MainCamera()
{
    // Looks again when the stored camera has died or was not there at Awake.
    if (mainCamera.Get() == nullptr)
        mainCamera = Engine::Camera::Main(GetWorld());
    return mainCamera.Get();
}

void InputSystem::OnPointerDown(const Engine::PointerEventData&)
{
    if (IsCameraIncluded())
        OnTouch.Invoke();
}

void InputSystem::OnPointerUp(const Engine::PointerEventData&)
{
    if (IsCameraIncluded())
        OnRelease.Invoke();
}

void InputSystem::OnDrag(const Engine::PointerEventData& data)
{
    if (!IsCameraIncluded())
        return;
    Engine::Input* input = GetWorld().GetService<Engine::Input>();
    // On a screen 1000 wide, a delta of 50 gives 0.05. Without an input service the divisor is 1,
    // so the delta passes through in pixels.
    float width = input != nullptr ? static_cast<float>(input->ScreenWidth()) : 1.0f;
    float height = input != nullptr ? static_cast<float>(input->ScreenHeight()) : 1.0f;
    // Window deltas grow downwards; the game's screen space grows upwards.
    OnDragAction.Invoke(glm::vec2(data.Delta.x / width, -data.Delta.y / height));
}

glm::vec2 InputSystem::GetInput()
{
    Engine::Input* input = GetWorld().GetService<Engine::Input>();
    if (input == nullptr)
        return glm::vec2(0.0f);
    bool held = input->PointerHeld(0);
    glm::vec2 position = input->PointerPosition(0);
    glm::vec3 now(position.x, static_cast<float>(input->ScreenHeight()) - position.y, 0.0f);
    // A new press starts from its own position, so the first call of a hold returns zero instead
    // of a jump from the old position.
    if (held && !wasHeld)
        previousMousePosition = now;
    if (held)
    {
        currentMousePosition = now;
        deltaMousePosition = currentMousePosition - previousMousePosition;
        previousMousePosition = currentMousePosition;
    }
    else if (wasHeld)
    {
        // The delta must be cleared here, or calls after the release would go on returning the
        // last movement.
        previousMousePosition = currentMousePosition = deltaMousePosition = glm::vec3(0.0f);
    }
    wasHeld = held;
    return glm::vec2(deltaMousePosition);
}
