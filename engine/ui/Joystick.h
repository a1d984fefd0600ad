#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/PointerHandlers.h"

#include <glm/glm.hpp>

namespace Engine
{
    class RectTransform;

    // The fixed on-screen stick: its base stays put, the handle follows the finger inside the
    // unit disc. Values are 0 inside the dead zone. With no finger on it the keyboard (WASD,
    // arrows) and the external stick (a game controller or an input script) drive the same axes.
    class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler
    {
    public:
        float DeadZone = 0.1f;
        // Handle travel as a fraction of the base's radius.
        float HandleRange = 1.0f;
        Ref<GameObject> Handle;

        float Horizontal() const { return value.x; }
        float Vertical() const { return value.y; }
        glm::vec2 Direction() const { return value; }
        bool IsTouched() const { return touched; }
        // Back to the centre, exactly as when the finger is lifted.
        void Reset();

        void OnPointerDown(const PointerEventData& data) override;
        void OnDrag(const PointerEventData& data) override;
        void OnPointerUp(const PointerEventData& data) override;
        void Update() override;
        void OnDisable() override;

        // Applies the dead zone and the unit-disc limit to a raw offset (in base radii).
        static glm::vec2 Shape(glm::vec2 raw, float deadZone);

        static void Reflect(TypeBuilder<Joystick>& type)
        {
            type.Field("deadZone", &Joystick::DeadZone).Field("handleRange", &Joystick::HandleRange).Field("handle", &Joystick::Handle);
        }

    private:
        void Follow(glm::vec2 windowPixels);
        void PlaceHandle();

        glm::vec2 value{0.0f};
        glm::vec2 raw{0.0f};
        bool touched = false;
        int pointerId = -1;
    };
}
