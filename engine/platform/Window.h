#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class Haptics;
    class Input;

    // What the window system told the game about its window and the app, in arrival order.
    enum class WindowEvent : int32_t
    {
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        WillEnterBackground,  // the app is about to be suspended: save now
        DidEnterForeground,
        Terminating,     // the system ends the app: save now
        CloseRequested,  // the player closed the window
    };

    // The desktop window: an SDL window with an OpenGL 3.3 core context. Turns mouse, touch,
    // keyboard and game-controller events into Input events. SDL and GL stay inside this file pair.
    class Window
    {
    public:
        Window();
        ~Window();
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

        // False with a message when no display or no GL context is available.
        bool Open(const std::string& title, int width, int height, std::string* error);
        // Pumps events into input; returns false once the window was closed.
        bool PumpEvents(Input& input);
        void Clear(float r, float g, float b);
        void Present();
        // Sleeps what is left of the frame for the target rate (no-op for rates <= 0).
        void Pace(int targetFrameRate);
        // Seconds since the previous call.
        float FrameSeconds();
        bool Minimized() const;
        // False from a focus loss until focus returns. A window that was never told either way
        // counts as focused (a bare X server gives no window the focus).
        bool Focused() const;
        // The window and app events of the last PumpEvents.
        const std::vector<WindowEvent>& Events() const;
        // Desktop-sized borderless fullscreen and back to the size before (F11 does the same).
        void ToggleFullscreen();
        bool Fullscreen() const;
        // Asks for a new window size in screen units (what the desktop calls the size); the
        // drawable follows once the window system has done it (Width and Height tell).
        void Resize(int width, int height);
        // The drawable in pixels as of the last PumpEvents: what frames are drawn at, the UI canvas
        // is laid out in and pointer positions are given in. Larger than the window's screen size
        // on high-DPI screens.
        int Width() const;
        int Height() const;
        // The window's icon: size x size RGBA pixels, rows top to bottom.
        void SetIcon(const std::vector<uint8_t>& rgba, int size);
        // Routes haptic presets to a connected controller's rumble.
        void ConnectHaptics(Haptics& haptics);
        std::string RendererName() const;

    private:
        struct State;
        std::unique_ptr<State> state;
    };
}
