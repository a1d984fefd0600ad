#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    glm::vec2 Joystick::Shape(glm::vec2 offset, float deadZone)
    {
        float length = glm::length(offset);
        if (length > 1.0f)
        {
            // Scales both axes together, so the direction is kept: (3, 4) has length 5 and becomes
            // (0.6, 0.8).
            offset /= length;
            length = 1.0f;
        }
        // Lengths above the dead zone are not rescaled: with 0.1, a length of 0.1 gives zero and
        // 0.11 stays 0.11.
        if (length <= deadZone)
            return glm::vec2(0.0f);
        return offset;
    }

    void Joystick::Reset()
    {
        value = glm::vec2(0.0f);
        raw = glm::vec2(0.0f);
        touched = false;
        pointerId = -1;
        PlaceHandle();
    }

    void Joystick::Follow(glm::vec2 windowPixels)
    {
        RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
        if (rect == nullptr)
            return;
        Rect screen = rect->ScreenRect();
        glm::vec2 centre = screen.Center();
        // Half the base's width on screen; the floor of one pixel prevents a division by zero when
        // the rectangle is empty.
        float radius = std::max(1.0f, screen.Size().x * 0.5f);
        // Window y grows downwards; the stick's up is positive.
        glm::vec2 offset((windowPixels.x - centre.x) / radius, (centre.y - windowPixels.y) / radius);
        raw = offset;
        value = Shape(offset, DeadZone);
        PlaceHandle();
    }

    void Joystick::PlaceHandle()
    {
        GameObject* handle = Handle.Get();
        RectTransform* base = GetGameObject().GetComponent<RectTransform>();
        if (handle == nullptr || base == nullptr)
            return;
        if (auto* handleRect = handle->GetComponent<RectTransform>())
        {
            // Uses raw rather than value, so the handle still follows small movements inside the
            // dead zone.
            glm::vec2 shaped = glm::length(raw) > 1.0f ? raw / glm::length(raw) : raw;
            // With a base 200 units wide and a HandleRange of 1, a full push moves the handle 100
            // units.
            handleRect->AnchoredPosition = shaped * base->SizeDelta.x * 0.5f * HandleRange;
        }
    }

    void Joystick::OnPointerDown(const PointerEventData& data)
    {
        // The stick stays with the finger that took it: a second finger on it changes nothing.
        if (touched && data.PointerId != pointerId)
            return;
        touched = true;
        pointerId = data.PointerId;
        Follow(data.Position);
    }

    void Joystick::OnDrag(const PointerEventData& data)
    {
        if (touched && data.PointerId == pointerId)
            Follow(data.Position);
    }

    void Joystick::OnPointerUp(const PointerEventData& data)
    {
        if (data.PointerId == pointerId)
            Reset();
    }

    void Joystick::OnDisable() { Reset(); }

    void Joystick::Update()
    {
        // A held finger takes priority; without this return the keys or the idle stick would
        // overwrite its value every frame.
        if (touched)
            return;
        Input* input = GetWorld().GetService<Input>();
        if (input == nullptr)
            return;
        glm::vec2 keys(0.0f);
        if (input->GetKey("A") || input->GetKey("Left"))
            keys.x -= 1.0f;
        if (input->GetKey("D") || input->GetKey("Right"))
            keys.x += 1.0f;
        if (input->GetKey("W") || input->GetKey("Up"))
            keys.y += 1.0f;
        if (input->GetKey("S") || input->GetKey("Down"))
            keys.y -= 1.0f;
        // Keys win over the external stick, but opposite keys cancel to zero and let it through. W
        // with D gives (1, 1), which Shape shortens to about (0.71, 0.71).
        glm::vec2 source = keys != glm::vec2(0.0f) ? keys : input->Stick();
        raw = source;
        value = Shape(source, DeadZone);
        PlaceHandle();
    }
}
