/*
 * Collects input pushed at any moment and turns it into a state that holds still for one frame.
 * Pointer, key and text pushes wait in queues until BeginFrame polls the sources, drains the
 * queues and rebuilds the per-frame lists that the getters read. Held keys and pointer states
 * carry over between frames, while the stick and screen size bypass the queues and change at once.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine
{
    void Input::PushPointer(PointerPhase phase, glm::vec2 position, int pointerId)
    {
        // Delta stays zero here; BeginFrame fills it in once the pointer's previous position is
        // known.
        queuedPointers.push_back(PointerEvent{phase, pointerId, position, glm::vec2(0.0f)});
    }

    void Input::PushKey(const std::string& key, bool down) { queuedKeys.push_back(KeyEvent{key, down}); }
    void Input::PushText(const std::string& utf8) { queuedText += utf8; }

    void Input::SetStick(glm::vec2 value)
    {
        float length = glm::length(value);
        // Longer vectors are scaled onto the unit circle, so (3, 4) becomes (0.6, 0.8); shorter
        // ones pass unchanged, which also avoids dividing by a zero length.
        stick = length > 1.0f ? value / length : value;
    }

    void Input::SetScreenSize(int width, int height)
    {
        screenWidth = std::max(1, width);
        screenHeight = std::max(1, height);
    }

    // The pointer is not owned: a source must be removed before it is destroyed, and not from
    // within its own Poll, which runs while this list is being iterated.
    void Input::AddSource(IInputSource* source) { sources.push_back(source); }
    void Input::RemoveSource(IInputSource* source) { std::erase(sources, source); }

    Input::PointerState& Input::StateOf(int pointerId)
    {
        for (auto& state : pointers)
            if (state.PointerId == pointerId)
                return state;
        // May reallocate, so a returned reference holds only until the next call.
        pointers.push_back(PointerState{pointerId, false, glm::vec2(0.0f)});
        return pointers.back();
    }

    void Input::BeginFrame(World& world)
    {
        // Polled before the queues are drained, so what a source pushes counts in this same frame.
        for (IInputSource* source : sources)
            source->Poll(*this, world.GetTime().UnscaledTimeSinceStart());

        frameEvents.clear();
        pressedKeys.clear();
        releasedKeys.clear();
        for (PointerEvent event : queuedPointers)
        {
            if (!multiTouch && event.PointerId != 0)
                continue;
            PointerState& state = StateOf(event.PointerId);
            // Must precede the position update below: held at (10, 10) and moved to (14, 13) gives
            // (4, 3).
            event.Delta = state.Held ? event.Position - state.Position : glm::vec2(0.0f);
            if (event.Phase == PointerPhase::Move && !state.Held)
            {
                state.Position = event.Position;  // hover: tracked, not reported
                continue;
            }
            state.Position = event.Position;
            state.Held = event.Phase != PointerPhase::Up;
            frameEvents.push_back(event);
        }
        queuedPointers.clear();
        for (const KeyEvent& event : queuedKeys)
        {
            // Repeated downs of a held key are ignored. A down and up queued together put the key
            // in both the pressed and released lists.
            bool held = std::find(heldKeys.begin(), heldKeys.end(), event.Key) != heldKeys.end();
            if (event.Down && !held)
            {
                heldKeys.push_back(event.Key);
                pressedKeys.push_back(event.Key);
            }
            else if (!event.Down && held)
            {
                std::erase(heldKeys, event.Key);
                releasedKeys.push_back(event.Key);
            }
        }
        queuedKeys.clear();
        // After the swap queuedText holds last frame's text, hence the clear.
        frameText.swap(queuedText);
        queuedText.clear();
    }

    bool Input::GetKey(const std::string& key) const
    {
        // GetKeyDown covers a key pressed and released within one frame, which is no longer in
        // heldKeys.
        return std::find(heldKeys.begin(), heldKeys.end(), key) != heldKeys.end() || GetKeyDown(key);
    }

    bool Input::GetKeyDown(const std::string& key) const
    {
        return std::find(pressedKeys.begin(), pressedKeys.end(), key) != pressedKeys.end();
    }

    bool Input::GetKeyUp(const std::string& key) const
    {
        return std::find(releasedKeys.begin(), releasedKeys.end(), key) != releasedKeys.end();
    }

    bool Input::PointerHeld(int pointerId) const
    {
        for (const auto& state : pointers)
            if (state.PointerId == pointerId)
                return state.Held;
        return false;
    }

    glm::vec2 Input::PointerPosition(int pointerId) const
    {
        for (const auto& state : pointers)
            if (state.PointerId == pointerId)
                return state.Position;
        return glm::vec2(0.0f);
    }

    int Input::TouchCount() const
    {
        int count = 0;
        for (const auto& state : pointers)
            count += state.Held ? 1 : 0;
        return count;
    }
}
