#pragma once

#include "app/CommandLine.h"
#include "app/FocusPause.h"
#include "app/FramePresenter.h"

#include "engine/input/InputScript.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"
#include "game/devtools/autoplay/AutoplaySession.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One run of the game, from the command line to the last frame: everything its frames use. It
// lives on the heap: in the browser the frames run from the browser's frame callback, after
// Run's own stack is gone. Declared in the order the parts must be made (and so torn down in
// reverse).
class GameSession
{
public:
    explicit GameSession(CommandLine commandLine);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // SIGINT and SIGTERM end the run after the frame under way.
    static void CatchStopSignals();

    // Everything before the first frame; the process exit code when the run cannot start, else 0.
    int Begin(std::string assetRoot);
    // One frame; false once the run is over. The browser calls it from its own frame callback.
    bool Step();
    void Finish();
    int ExitCode() const { return exitCode; }

private:
    bool CheckInputs();
    void ConfigureRuntime(std::string assetRoot);
    void OpenWindow();
    void StartDrawing();
    bool StartGame();
    bool StartAutoplay();
    void ConnectDevices();
    void PrepareFrames();
    // False once the window is closed.
    bool HandleWindowEvents();
    void WindowFrame();
    void HeadlessFrame();
    void FinishAutoplay();
    void SaveScreenshot();
    void WriteStateDump();
    void PrintHeadlessSummary();
    void ShutDown();

    CommandLine options;
    Engine::InputScript script;
    std::string error;
    Engine::RuntimeOptions runtimeOptions;
    std::unique_ptr<Engine::Window> window;
    bool headless = false;
    std::optional<int64_t> frames;
    FramePresenter presenter;
    std::string screenshot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<AutoplaySession> autoplay;
    int64_t frame = 0;
    std::unique_ptr<FocusPause> focusPause;
    uint64_t flushedCommits = 0;
    int exitCode = 0;
};
