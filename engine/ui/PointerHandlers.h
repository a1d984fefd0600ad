/*
 * Defines the data that a pointer event carries and a separate interface for each kind of event,
 * so a component takes on just those it needs. Joystick combines press, drag and release, while
 * InputField takes clicks. The handlers get the same struct by const reference, so they read it
 * without changing it.
 */
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    class GameObject;

    struct PointerEventData
    {
        // Tells simultaneous pointers apart: a handler can store it on the press and ignore events
        // from others, as Joystick does.
        int PointerId = 0;
        glm::vec2 Position{0.0f};  // window pixels, y down
        glm::vec2 PressPosition{0.0f};
        glm::vec2 Delta{0.0f};  // window pixels since the last event
        // A plain pointer, null by default, that does not keep the object alive.
        GameObject* PressTarget = nullptr;
        bool Dragging = false;
    };

    // Interfaces a UI component implements (besides deriving from Component) to receive pointer events.
    class IPointerDownHandler
    {
    public:
        // Virtual, so that deleting through an interface pointer runs the whole component's
        // destructor.
        virtual ~IPointerDownHandler() = default;
        virtual void OnPointerDown(const PointerEventData& data) = 0;
    };
    class IPointerUpHandler
    {
    public:
        virtual ~IPointerUpHandler() = default;
        virtual void OnPointerUp(const PointerEventData& data) = 0;
    };
    class IPointerClickHandler
    {
    public:
        virtual ~IPointerClickHandler() = default;
        virtual void OnPointerClick(const PointerEventData& data) = 0;
    };
    class IBeginDragHandler
    {
    public:
        virtual ~IBeginDragHandler() = default;
        virtual void OnBeginDrag(const PointerEventData& data) = 0;
    };
    class IDragHandler
    {
    public:
        virtual ~IDragHandler() = default;
        virtual void OnDrag(const PointerEventData& data) = 0;
    };
    class IEndDragHandler
    {
    public:
        virtual ~IEndDragHandler() = default;
        virtual void OnEndDrag(const PointerEventData& data) = 0;
    };
}
