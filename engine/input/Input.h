#pragma once

#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Engine
{
    enum class PointerPhase : int32_t
    {
        Down = 0,
        Move = 1,
        Up = 2,
    };

    // A touch or mouse event in window pixels, origin at the top-left corner.
    struct PointerEvent
    {
        PointerPhase Phase = PointerPhase::Down;
        int PointerId = 0;
        glm::vec2 Position{0.0f};
        glm::vec2 Delta{0.0f};
    };

    class Input;

    // Something that feeds events in at the start of a frame (an input script, a test).
    class IInputSource
    {
    public:
        virtual ~IInputSource() = default;
        virtual void Poll(Input& input, double unscaledTime) = 0;
    };

    // The one input path of the game: the platform window, scripts and tests all push here,
    // and everything reads the per-frame state from here.
    class Input : public IFrameHook
    {
    public:
        // Queued for the next frame.
        void PushPointer(PointerPhase phase, glm::vec2 position, int pointerId = 0);
        void PushKey(const std::string& key, bool down);
        // Typed characters (UTF-8), for text fields.
        void PushText(const std::string& utf8);
        // The external stick (a game controller's left stick or a script): x right, y up, in the unit disc.
        void SetStick(glm::vec2 value);
        void SetScreenSize(int width, int height);
        void AddSource(IInputSource* source);
        void RemoveSource(IInputSource* source);

        void BeginFrame(World& world) override;

        const std::vector<PointerEvent>& PointerEvents() const { return frameEvents; }
        glm::vec2 Stick() const { return stick; }
        bool GetKey(const std::string& key) const;
        bool GetKeyDown(const std::string& key) const;
        bool GetKeyUp(const std::string& key) const;
        const std::string& TypedText() const { return frameText; }
        bool PointerHeld(int pointerId = 0) const;
        glm::vec2 PointerPosition(int pointerId = 0) const;
        int TouchCount() const;
        // The part of the window free of notches and rounded corners, window pixels (Min = top-left).
        glm::vec4 SafeAreaInsets() const { return safeInsets; }
        // Insets as fractions of the screen: top, bottom, left, right (a phone's notch and home bar).
        void SetSafeAreaInsets(glm::vec4 fractions) { safeInsets = glm::clamp(fractions, glm::vec4(0.0f), glm::vec4(0.45f)); }
        glm::vec2 SafeAreaMin() const
        {
            return {safeInsets.z * static_cast<float>(screenWidth), safeInsets.x * static_cast<float>(screenHeight)};
        }
        glm::vec2 SafeAreaMax() const
        {
            return {static_cast<float>(screenWidth) * (1.0f - safeInsets.w), static_cast<float>(screenHeight) * (1.0f - safeInsets.y)};
        }
        int ScreenWidth() const { return screenWidth; }
        int ScreenHeight() const { return screenHeight; }
        bool MultiTouchEnabled() const { return multiTouch; }
        void SetMultiTouchEnabled(bool value) { multiTouch = value; }

    private:
        struct KeyEvent
        {
            std::string Key;
            bool Down;
        };
        struct PointerState
        {
            int PointerId;
            bool Held;
            glm::vec2 Position;
        };
        PointerState& StateOf(int pointerId);

        std::vector<PointerEvent> queuedPointers;
        std::vector<KeyEvent> queuedKeys;
        std::string queuedText;
        std::string frameText;
        std::vector<PointerEvent> frameEvents;
        std::vector<std::string> heldKeys;
        std::vector<std::string> pressedKeys;
        std::vector<std::string> releasedKeys;
        std::vector<PointerState> pointers;
        std::vector<IInputSource*> sources;
        glm::vec2 stick{0.0f};
        int screenWidth = 540;
        int screenHeight = 960;
        bool multiTouch = true;
        glm::vec4 safeInsets{0.0f};
    };
}
