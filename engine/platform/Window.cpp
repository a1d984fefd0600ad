#include "engine/platform/Window.h"

#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#include <epoxy/glx.h>
// Xlib's one-word macros would rename our own identifiers below.
#undef Success
#undef None
#undef Status
#undef Bool
#endif

#include <algorithm>
#include <thread>

namespace Engine
{
    // Lives on the heap at a fixed address for the life of the Window; the haptics callbacks keep
    // a raw pointer to it.
    struct Window::State
    {
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        SDL_GameController* controller = nullptr;
        // Two separate clocks: FrameSeconds moves lastCounter and Pace moves frameStart, so
        // neither call disturbs the other's measurement.
        Uint64 lastCounter = 0;
        Uint64 frameStart = 0;
        bool minimized = false;
        bool focused = true;
        // Holds one pump's worth of events: PumpEvents empties it first, so a caller has to read
        // it before pumping again.
        std::vector<WindowEvent> events;
        bool fullscreen = false;
        // Set while the left mouse button is held, so that a focus loss knows whether it must send
        // the missing Up.
        bool mouseDown = false;
        // Not owned. The destructor calls into it, so the Haptics object has to outlive this
        // window.
        Haptics* connected = nullptr;
        // The size saved on the way into fullscreen, in screen units; 0 until fullscreen is first
        // asked for.
        int windowedWidth = 0;
        int windowedHeight = 0;
        bool x11 = false;  // a GLX context on X11: its drawable can be asked for its size
        int width = 0;     // the drawable as of the last PumpEvents, so a frame and its UI agree
        int height = 0;
    };

    namespace
    {
        // The size of the surface GL really draws into. SDL's own figure runs ahead of the window
        // system: it reports a requested size before the window has it, and where no window
        // manager answers a fullscreen request it keeps reporting the screen's size while the
        // window stays as it was (centred on a black cover). On X11 GLX knows the truth.
        void DrawableSize(SDL_Window* window, SDL_GLContext context, bool glx, int& width, int& height)
        {
            SDL_GL_GetDrawableSize(window, &width, &height);
#ifndef __EMSCRIPTEN__
            if (!glx || SDL_GL_GetCurrentContext() != context)
                return;
            Display* display = glXGetCurrentDisplay();
            GLXDrawable drawable = glXGetCurrentDrawable();
            if (display == nullptr || drawable == 0)
                return;
            unsigned int w = 0, h = 0;
            glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
            glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
            if (w > 0 && h > 0)
            {
                width = static_cast<int>(w);
                height = static_cast<int>(h);
            }
#endif
        }

        // Gives the key names that Input receives. The listed keys have their names fixed here;
        // the rest take SDL's name, which is an empty string for a key SDL cannot name.
        std::string KeyName(SDL_Keycode key)
        {
            switch (key)
            {
            case SDLK_UP:
                return "Up";
            case SDLK_DOWN:
                return "Down";
            case SDLK_LEFT:
                return "Left";
            case SDLK_RIGHT:
                return "Right";
            case SDLK_SPACE:
                return "Space";
            case SDLK_ESCAPE:
                return "Escape";
            case SDLK_RETURN:
                return "Return";
            case SDLK_BACKSPACE:
                return "Backspace";
            default:
                break;
            }
            const char* name = SDL_GetKeyName(key);
            std::string text = name != nullptr ? name : "";
            // One-byte names are upper-cased, so a letter has a single spelling. A letter outside
            // ASCII takes several bytes in UTF-8 and passes through unchanged. The cast to
            // unsigned char is needed because toupper is undefined for negative values.
            if (text.size() == 1)
                text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
            return text;
        }

        // Maps a preset to a rumble strength on SDL's 16-bit scale, where 0xFFFF is full power:
        // 0x2000 is about an eighth and 0xC000 about three quarters.
        Uint16 Strength(HapticPreset preset)
        {
            switch (preset)
            {
            case HapticPreset::Selection:
                return 0x2000;
            case HapticPreset::LightImpact:
                return 0x3000;
            case HapticPreset::SoftImpact:
                return 0x3800;
            case HapticPreset::MediumImpact:
                return 0x6000;
            case HapticPreset::Warning:
                return 0x7000;
            case HapticPreset::Success:
                return 0x5000;
            case HapticPreset::RigidImpact:
                return 0x9000;
            case HapticPreset::HeavyImpact:
                return 0xB000;
            case HapticPreset::Failure:
                return 0xC000;
            case HapticPreset::DefaultVibration:
                return 0xFFFF;
            }
            // Reached by a preset value that has no case above; it gets about a quarter of full
            // strength.
            return 0x4000;
        }
    }

    Window::Window() : state(std::make_unique<State>()) {}

    Window::~Window()
    {
        // The callbacks installed by ConnectHaptics point into state, so they have to be replaced
        // before state is freed.
        if (state->connected != nullptr)
            state->connected->SetBackend({});
        // Teardown runs from the dependent objects down: controller, then context, then the window
        // it draws to, and SDL itself last.
        if (state->controller != nullptr)
            SDL_GameControllerClose(state->controller);
        if (state->context != nullptr)
            SDL_GL_DeleteContext(state->context);
        if (state->window != nullptr)
            SDL_DestroyWindow(state->window);
        // The failure paths of Open shut SDL down themselves and leave both pointers null, so this
        // runs only after an Open that succeeded.
        if (state->window != nullptr || state->context != nullptr)
            SDL_Quit();
    }

    bool Window::Open(const std::string& title, int width, int height, std::string* error)
    {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        {
            if (error)
                *error = std::string("no display available (") + SDL_GetError() + ")";
            SDL_Quit();
            return false;
        }
        // SDL falls back to its invisible offscreen driver when nothing else opens; unless asked
        // for by name, that is no display.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        if ((requested == nullptr || requested[0] == '\0') && driver != nullptr &&
            (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
        {
            if (error)
                *error = std::string("no display available (only SDL's ") + driver + " video driver would start)";
            SDL_Quit();
            return false;
        }
#ifdef __EMSCRIPTEN__
        // WebGL2.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        state->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (state->window == nullptr)
        {
            if (error)
                *error = std::string("cannot create the window (") + SDL_GetError() + ")";
            SDL_Quit();
            return false;
        }
        state->context = SDL_GL_CreateContext(state->window);
        if (state->context == nullptr)
        {
            if (error)
                *error = std::string("cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")";
            SDL_DestroyWindow(state->window);
            state->window = nullptr;
            SDL_Quit();
            return false;
        }
        const char* videoDriver = SDL_GetCurrentVideoDriver();
        // GLX only where SDL made a GLX context (not when it was told to use EGL on X11).
#ifdef __EMSCRIPTEN__
        (void)videoDriver;
#else
        state->x11 = videoDriver != nullptr && SDL_strcmp(videoDriver, "x11") == 0 && glXGetCurrentContext() != nullptr;
#endif
        DrawableSize(state->window, state->context, state->x11, state->width, state->height);
        // Vsync is not offered everywhere (Xvfb): pacing falls back to sleeping.
        if (SDL_GL_SetSwapInterval(1) != 0)
            Log::Debug(std::string("Vsync unavailable: ") + SDL_GetError());
        state->lastCounter = SDL_GetPerformanceCounter();
        state->frameStart = state->lastCounter;
        return true;
    }

    std::string Window::RendererName() const
    {
        // glGetString needs a current context and gives null without one, hence the fallback name.
        const GLubyte* name = glGetString(GL_RENDERER);
        return name != nullptr ? reinterpret_cast<const char*>(name) : "unknown";
    }

    int Window::Width() const { return state->width; }

    int Window::Height() const { return state->height; }

    bool Window::Minimized() const { return state->minimized; }

    bool Window::Focused() const { return state->focused; }

    const std::vector<WindowEvent>& Window::Events() const { return state->events; }

    // The fullscreen flag changes only after SDL has accepted the switch, so a refused request
    // leaves the state as it was.
    void Window::ToggleFullscreen()
    {
        // The windowed size is read on the way in, before the switch, because afterwards SDL
        // reports the screen's size instead.
        bool wanted = !state->fullscreen;
        if (wanted)
            SDL_GetWindowSize(state->window, &state->windowedWidth, &state->windowedHeight);
        if (SDL_SetWindowFullscreen(state->window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        {
            Log::Warning(std::string("Fullscreen cannot be switched: ") + SDL_GetError());
            return;
        }
        state->fullscreen = wanted;
        // Without a window manager SDL never hears the window's size again after fullscreen and
        // goes on reporting the screen's: asking for the old size puts its figure right.
        if (!wanted && state->windowedWidth > 0)
            SDL_SetWindowSize(state->window, state->windowedWidth, state->windowedHeight);
    }

    bool Window::Fullscreen() const { return state->fullscreen; }

    void Window::Resize(int width, int height)
    {
        // Leaving fullscreen asks for the saved windowed size; the request below comes after it
        // and so has the last word.
        if (state->fullscreen)
            ToggleFullscreen();
        // Zero or negative sizes are raised to 1, since SDL rejects a window dimension below that.
        SDL_SetWindowSize(state->window, std::max(width, 1), std::max(height, 1));
    }

    // Drains the whole queue in one call. The size used for touches is the one stored by the
    // previous pump or by Open, because the new one is measured after the loop.
    bool Window::PumpEvents(Input& input)
    {
        SDL_Event event;
        bool open = true;
        state->events.clear();
        // Mouse events come in screen units; everything else works in drawable pixels. The ratio
        // comes from SDL's figures alone, which agree with each other even when they run ahead.
        int windowWidth = 1, windowHeight = 1, sdlWidth = 1, sdlHeight = 1;
        SDL_GetWindowSize(state->window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(state->window, &sdlWidth, &sdlHeight);
        // With an 800x600 window and a 1600x1200 drawable both ratios are 2, so a click at (100,
        // 50) becomes (200, 100). The lower bound of 1 prevents a division by zero.
        float toPixelsX = static_cast<float>(sdlWidth) / static_cast<float>(std::max(windowWidth, 1));
        float toPixelsY = static_cast<float>(sdlHeight) / static_cast<float>(std::max(windowHeight, 1));
        auto pixels = [&](int x, int y) { return glm::vec2(static_cast<float>(x) * toPixelsX, static_cast<float>(y) * toPixelsY); };
        while (SDL_PollEvent(&event) != 0)
        {
            switch (event.type)
            {
            case SDL_QUIT:
                // The loop carries on after a quit, so events queued behind it still reach input
                // and the list.
                open = false;
                state->events.push_back(WindowEvent::CloseRequested);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                state->events.push_back(WindowEvent::WillEnterBackground);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                state->events.push_back(WindowEvent::DidEnterForeground);
                break;
            case SDL_APP_TERMINATING:
                state->events.push_back(WindowEvent::Terminating);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN)
                {
                    // Reported only when the flag changes: a window that is minimized and then
                    // hidden yields one Minimized event.
                    if (!state->minimized)
                        state->events.push_back(WindowEvent::Minimized);
                    state->minimized = true;
                }
                else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                         event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                {
                    // The same rule in the other direction: a window being shown or maximized
                    // without having been minimized gives no Restored event.
                    if (state->minimized)
                        state->events.push_back(WindowEvent::Restored);
                    state->minimized = false;
                }
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                {
                    if (state->focused)
                        state->events.push_back(WindowEvent::FocusLost);
                    state->focused = false;
                    // SDL lets go of held keys itself; a held mouse button would never come up here.
                    if (state->mouseDown)
                    {
                        // Cleared so that a later focus loss does not send a second Up for the
                        // same press.
                        state->mouseDown = false;
                        int x = 0, y = 0;
                        // The focus event carries no position, so the Up uses SDL's last known
                        // mouse position, which is in screen units and needs the same conversion.
                        SDL_GetMouseState(&x, &y);
                        input.PushPointer(PointerPhase::Up, pixels(x, y), 0);
                    }
                }
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                {
                    if (!state->focused)
                        state->events.push_back(WindowEvent::FocusGained);
                    state->focused = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The left button drives pointer 0. Mouse events that SDL makes up from touches
                // carry SDL_TOUCH_MOUSEID and are skipped, because the finger events already
                // deliver them.
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                {
                    state->mouseDown = true;
                    input.PushPointer(PointerPhase::Down, pixels(event.button.x, event.button.y), 0);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                {
                    state->mouseDown = false;
                    input.PushPointer(PointerPhase::Up, pixels(event.button.x, event.button.y), 0);
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves are sent whether or not the button is held, so Input also sees the pointer
                // hovering.
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    input.PushPointer(PointerPhase::Move, pixels(event.motion.x, event.motion.y), 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            {
                PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                                                  : (event.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move);
                // Touch ids start after the mouse's 0.
                int id = 1 + static_cast<int>(event.tfinger.fingerId % 1000);
                // Finger positions run from 0 to 1 across the window, so multiplying by the
                // drawable size gives pixels directly: 0.5 on a 1600-pixel width is 800. The id
                // keeps the remainder by 1000 plus one, so finger 0 becomes pointer 1 and finger
                // 1234 becomes 235.
                input.PushPointer(phase, {event.tfinger.x * float(Width()), event.tfinger.y * float(Height())}, id);
                break;
            }
            case SDL_KEYDOWN:
                // The system's auto-repeat is dropped, so a held key is pushed as down once rather
                // than again and again.
                if (event.key.repeat == 0)
                {
                    // F11 switches fullscreen and is then still passed on to Input like other
                    // keys.
                    if (event.key.keysym.sym == SDLK_F11)
                        ToggleFullscreen();
                    input.PushKey(KeyName(event.key.keysym.sym), true);
                }
                break;
            case SDL_KEYUP:
                input.PushKey(KeyName(event.key.keysym.sym), false);
                break;
            case SDL_TEXTINPUT:
                input.PushText(event.text.text);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The first controller that opens is used and others are ignored while it stays
                // connected. In this event "which" is a device index, whereas in the removal event
                // below it is an instance id, which is why that case compares ids.
                if (state->controller == nullptr)
                    state->controller = SDL_GameControllerOpen(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (state->controller != nullptr &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(state->controller)) == event.cdevice.which)
                {
                    SDL_GameControllerClose(state->controller);
                    state->controller = nullptr;
                    // An unplugged controller sends no further axis events, so without this the
                    // stick would stay at its last position.
                    input.SetStick({0.0f, 0.0f});
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                // The event serves as a trigger: both axes of the left stick are read afresh from
                // the open controller, whichever axis moved.
                if (state->controller != nullptr)
                {
                    auto axis = [&](SDL_GameControllerAxis a)
                    {
                        // SDL's axis range is lopsided, -32768 to 32767, so the lowest value
                        // divides to slightly under -1 and is clamped.
                        float value = SDL_GameControllerGetAxis(state->controller, a) / 32767.0f;
                        return std::clamp(value, -1.0f, 1.0f);
                    };
                    // Screen y grows downwards; the stick's up is +y for the game.
                    input.SetStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
                }
                break;
            default:
                break;
            }
        }
        // After the events: a resize among them reaches the frame and the UI canvas together.
        DrawableSize(state->window, state->context, state->x11, state->width, state->height);
        // Input gets the same numbers that Width and Height return, so pointer positions and the
        // screen size share one scale.
        input.SetScreenSize(state->width, state->height);
        return open;
    }

    void Window::Clear(float r, float g, float b)
    {
        // Measures the drawable again instead of taking the stored size, so the viewport fits the
        // surface as it is at this moment.
        int w = 0, h = 0;
        DrawableSize(state->window, state->context, state->x11, w, h);
        glViewport(0, 0, w, h);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Where the swap interval was accepted in Open, swapping can wait for the display's refresh.
    void Window::Present() { SDL_GL_SwapWindow(state->window); }

    // The result is not capped: after a long stall the whole gap comes back as one frame time.
    float Window::FrameSeconds()
    {
        Uint64 now = SDL_GetPerformanceCounter();
        float seconds = static_cast<float>(now - state->lastCounter) / static_cast<float>(SDL_GetPerformanceFrequency());
        state->lastCounter = now;
        return seconds;
    }

    // Meant to run once per frame. With a counter of 1,000,000,000 ticks a second and a target of
    // 60 the budget is 16,666,666 ticks; a frame that took 10,000,000 sleeps for about 6.7 ms. A
    // frame over budget does not sleep.
    void Window::Pace(int targetFrameRate)
    {
        Uint64 frequency = SDL_GetPerformanceFrequency();
        if (targetFrameRate > 0)
        {
            Uint64 budget = frequency / static_cast<Uint64>(targetFrameRate);
            Uint64 elapsed = SDL_GetPerformanceCounter() - state->frameStart;
            if (elapsed < budget)
            {
                double wait = static_cast<double>(budget - elapsed) / static_cast<double>(frequency);
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
        // Taken after the sleep, so oversleeping is not carried into the next frame. It is also
        // reset when the target is off, so turning pacing on later starts from a recent frame.
        state->frameStart = SDL_GetPerformanceCounter();
    }

    // Input that is too short is ignored without a message; a 32-pixel icon needs 32 * 32 * 4 =
    // 4096 bytes.
    void Window::SetIcon(const std::vector<uint8_t>& rgba, int size)
    {
        if (state->window == nullptr || size <= 0 || rgba.size() < static_cast<size_t>(size) * static_cast<size_t>(size) * 4)
            return;
        // The surface borrows the caller's pixels rather than copying them. SDL_SetWindowIcon
        // takes its own copy, so both the surface and rgba may go away afterwards.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr)
            return;
        SDL_SetWindowIcon(state->window, surface);
        SDL_FreeSurface(surface);
    }

    void Window::ConnectHaptics(Haptics& haptics)
    {
        // The callbacks capture the State pointer and look up the controller on each call, so one
        // plugged in or removed later is picked up without connecting again.
        State* s = state.get();
        s->connected = &haptics;
        haptics.SetBackend(Haptics::Backend{[s](HapticPreset preset)
                                            {
                                                // False tells the caller that nothing rumbled, as
                                                // does a refusal from SDL below.
                                                if (s->controller == nullptr)
                                                    return false;
                                                Uint16 strength = Strength(preset);
                                                // Both motors run at the same strength for 60 ms and
                                                // then stop by themselves.
                                                return SDL_GameControllerRumble(s->controller, strength, strength, 60) == 0;
                                            },
                                            [s]
                                            {
                                                // A new rumble replaces the running one, so zero
                                                // strength cuts it short.
                                                if (s->controller != nullptr)
                                                    SDL_GameControllerRumble(s->controller, 0, 0, 0);
                                            }});
    }
}
