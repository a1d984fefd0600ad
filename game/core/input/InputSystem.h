#pragma once

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/foundation/SceneSingleton.h"

#include <glm/glm.hpp>

// A full-screen UI receiver that turns presses, releases and drags into game events. Nothing is
// passed on without a main camera.
class InputSystem : public SceneSingleton<InputSystem>,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IDragHandler
{
public:
    Engine::Event<> OnTouch;
    Engine::Event<> OnRelease;
    Engine::Event<glm::vec2> OnDragAction;  // the move as a fraction of the screen, y up

    void Awake() override;
    void Start() override;

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;

    Engine::Camera* MainCamera();
    bool IsCameraIncluded() { return MainCamera() != nullptr; }
    // The primary pointer's movement since the last call while held (pixels, y up).
    glm::vec2 GetInput();

    static void Reflect(Engine::TypeBuilder<InputSystem>& type) { type.Field("isMultitouchEnabled", &InputSystem::isMultitouchEnabled); }

private:
    bool isMultitouchEnabled = true;
    Engine::Ref<Engine::Camera> mainCamera;
    glm::vec3 previousMousePosition{0.0f};
    glm::vec3 currentMousePosition{0.0f};
    glm::vec3 deltaMousePosition{0.0f};
    bool wasHeld = false;
};
