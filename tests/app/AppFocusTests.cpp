#include "tests/app/AppTest.h"

#include "engine/storage/KeyValueStore.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#if BRAINSQUEEZE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace
{
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;

    class AppFocusTest : public AppTest
    {
    protected:
        int Playtime() const
        {
            Engine::KeyValueStore reader;
            return reader.Open((DataDir() / "save.db").string(), nullptr) ? reader.GetInt("Playtime", 0) : -1;
        }

        // Waits until the committed play time passes `above`; false after the limit.
        bool WaitForPlaytimeAbove(int above, std::chrono::seconds limit)
        {
            auto deadline = std::chrono::steady_clock::now() + limit;
            while (Playtime() <= above)
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for(20ms);
            }
            return true;
        }
    };

#if BRAINSQUEEZE_HAVE_X11
    // The game's window: the one whose _NET_WM_PID is the game's process (other tests' games may
    // share the display, all titled alike). Searched two levels below the root, so a window
    // manager's frame does not hide it.
    Window FindWindowOf(Display* display, pid_t pid)
    {
        Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
        if (pidAtom == 0)
            return 0;
        std::function<Window(Window, int)> search = [&](Window at, int depth) -> Window
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, at, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == 0 &&
                data != nullptr)
            {
                bool match = count == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
                XFree(data);
                if (match)
                    return at;
            }
            if (depth == 0)
                return 0;
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int childCount = 0;
            Window found = 0;
            if (XQueryTree(display, at, &root, &parent, &children, &childCount) != 0)
            {
                for (unsigned int i = 0; i < childCount && found == 0; ++i)
                    found = search(children[i], depth - 1);
                if (children != nullptr)
                    XFree(children);
            }
            return found;
        };
        return search(DefaultRootWindow(display), 2);
    }
#endif
}

TEST_F(AppFocusTest, LosingFocusPausesAndSavesAndFocusBringsItBack)
{
#if !BRAINSQUEEZE_HAVE_X11
    GTEST_SKIP() << "built without Xlib";
#else
    const char* displayName = std::getenv("DISPLAY");
    if (displayName == nullptr || displayName[0] == '\0')
        GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
    std::unique_ptr<Display, int (*)(Display*)> opened(XOpenDisplay(nullptr), XCloseDisplay);
    if (!opened)
        GTEST_SKIP() << "cannot open the X display " << displayName;
    Display* display = opened.get();

    fs::path dump = Root() / "dump.json";
    AppProcess::Environment environment = Environment();
    environment.Unset.push_back("SDL_VIDEODRIVER");
    // A windowed SDL keeps X11 and D-Bus buffers for good, in frames the fast unwinder cannot name
    // for the suppressions; leaks are checked by the headless runs, memory errors still here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.Set["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    AppProcess game({"--data-dir", DataDir().string(), "--dump-state", dump.string()}, environment);
    std::string error;
    ASSERT_TRUE(game.Start(&error)) << error;
    fs::path log = DataDir() / "brainsqueeze.log";
    // Play time is committed every second once the level runs.
    ASSERT_TRUE(WaitForPlaytimeAbove(0, 90s)) << "the level never started";
    Window window = 0;
    for (int attempt = 0; attempt < 500 && window == 0; ++attempt, std::this_thread::sleep_for(20ms))
        window = FindWindowOf(display, game.Pid());
    ASSERT_NE(window, 0u) << "the game's window was not found on " << displayName;
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(500ms);

    // Focus to the desktop: the game window loses it and stands still for a while.
    XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(4500ms);

    // Focus back: the game carries on for a while before the window is closed.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(3000ms);

    // Closing the window, as a desktop's close button asks: the game saves and ends cleanly.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XSync(display, False);
    AppResult result = game.Wait(30s);
    ExpectNoSanitizerReport(result);
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    // The log tells the story in order: paused and saved, resumed, saved again on closing.
    std::string told = ReadText(log);
    std::smatch paused, resumed;
    ASSERT_TRUE(
        std::regex_search(told, paused, std::regex(R"(Paused: the window lost focus \(game time ([0-9.]+) s, real time ([0-9.]+) s\))")))
        << told;
    ASSERT_TRUE(
        std::regex_search(told, resumed, std::regex(R"(Resumed: the window is back \(game time ([0-9.]+) s, real time ([0-9.]+) s\))")))
        << told;
    size_t saved = told.find("Progress saved (the window lost focus).");
    size_t closed = told.find("Progress saved (the window was closed).");
    ASSERT_NE(saved, std::string::npos) << told;
    ASSERT_NE(closed, std::string::npos) << told;
    EXPECT_TRUE(static_cast<size_t>(paused.position(0)) < saved && saved < static_cast<size_t>(resumed.position(0)) &&
                static_cast<size_t>(resumed.position(0)) < closed)
        << told;
    // Game time stood still while the window was away, real time did not; afterwards it ran again.
    double pausedGame = std::stod(paused[1].str()), pausedReal = std::stod(paused[2].str());
    double resumedGame = std::stod(resumed[1].str()), resumedReal = std::stod(resumed[2].str());
    EXPECT_NEAR(resumedGame, pausedGame, 0.1) << told;
    EXPECT_GT(resumedReal - pausedReal, 3.0) << told;
    nlohmann::ordered_json state = ReadJson(dump);
    EXPECT_GT(state["time"].get<double>(), resumedGame + 1.0) << "game time did not run again once the window was back";
#endif
}
