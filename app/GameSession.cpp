#include "app/GameSession.h"

#include "app/AppIcon.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/WebPage.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/away/AwayEarnings.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"
#include "game/core/save/SaveLoadSystem.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
    volatile std::sig_atomic_t stopRequested = 0;
    void OnSignal(int) { stopRequested = 1; }

    constexpr int fallbackHeadlessFrames = 600;

    // Ordered, so the dump lists the save in the stored document's order.
    nlohmann::ordered_json SaveTree(Engine::Runtime& runtime)
    {
        std::string text;
        if (SaveLoadSystem* system = SaveLoadSystem::InstanceOrNull(); system != nullptr && system->Data() != nullptr)
            text = SaveLoadSerializer::Serialize(*system->Data());
        else
            text = runtime.Store().GetString(SaveLoadSystem::DataKey, "");
        nlohmann::ordered_json tree = nlohmann::ordered_json::parse(text, nullptr, false);
        return tree.is_discarded() ? nlohmann::ordered_json(nullptr) : tree;
    }

    // An output the run writes at its end is tried before its first frame, so a path that cannot
    // be written fails at once instead of after the whole run. A file made only for the trial
    // is removed again; an existing one is left untouched.
    bool CheckOutputPath(const std::string& flag, const std::string& what, const std::string& path, std::string& error)
    {
        if (path.empty())
            return true;
        std::error_code status;
        if (std::filesystem::is_directory(path, status))
            return error = flag + ": cannot write " + what + " to " + path + " (it is a folder)", false;
        const bool existed = std::filesystem::exists(path, status);
        {
            std::ofstream trial(path, std::ios::app);
            if (!trial)
            {
                std::filesystem::path folder = std::filesystem::path(path).parent_path();
                const bool folderThere = std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, status);
                return error = flag + ": cannot write " + what + " to " + path +
                               (folderThere ? " (no permission or no space)" : " (its folder does not exist)"),
                       false;
            }
        }
        if (!existed)
            std::filesystem::remove(path, status);
        return true;
    }

    nlohmann::ordered_json StateDump(Engine::Runtime& runtime)
    {
        nlohmann::ordered_json dump;
        dump["scenes"] = runtime.DumpScenes();
        dump["save"] = SaveTree(runtime);
        // The record of time away kept beside the save: when the game was last seen, the measured
        // rate and a return reward not yet collected.
        nlohmann::ordered_json away = nlohmann::ordered_json::parse(runtime.Store().GetString(AwayEarnings::StoreKey, ""), nullptr, false);
        dump["away"] = away.is_discarded() ? nlohmann::ordered_json(nullptr) : away;
        dump["frames"] = runtime.GetWorld().GetTime().FrameCount();
        // Game time stands still while the game is paused; real time does not.
        dump["time"] = runtime.GetWorld().GetTime().TimeSinceStart();
        dump["realTime"] = runtime.GetWorld().GetTime().UnscaledTimeSinceStart();
        return dump;
    }

    bool WriteDump(Engine::Runtime& runtime, const std::string& path, std::string& error)
    {
        std::ofstream out(path);
        if (!out)
            return error = "cannot write the state dump to " + path, false;
        out << StateDump(runtime).dump(2) << '\n';
        return true;
    }

#ifdef __EMSCRIPTEN__
    // The page: hiding it pauses and saves at once, saves reach the browser's storage, tests read
    // the state dump through a hook, and the page's safe area reaches the UI.
    void FlushNewCommits(Engine::Runtime& runtime, uint64_t& flushedCommits)
    {
        uint64_t commits = runtime.Store().CommitCount();
        if (commits == flushedCommits)
            return;
        flushedCommits = commits;
        Engine::WebPage::FlushStorage();
    }

    void WebPageHooks(Engine::Runtime& runtime, FocusPause& focusPause, uint64_t& flushedCommits)
    {
        Engine::WebPage::OnHidden(
            [&runtime, &focusPause, &flushedCommits]
            {
                if (focusPause.Paused())
                    FocusPause::SaveProgress(runtime, "the page was hidden");
                else
                    focusPause.Pause("the page was hidden");
                FlushNewCommits(runtime, flushedCommits);
            });
        Engine::WebPage::SetStateProvider([&runtime] { return StateDump(runtime).dump(); });
        if (!Engine::WebPage::StorageAvailable())
            Engine::Log::Warning("The browser's storage is unavailable: progress will not be kept after this page closes.");
    }

    void WebPageAfterFrame(Engine::Runtime& runtime, uint64_t& flushedCommits, bool simulatedNotch)
    {
        FlushNewCommits(runtime, flushedCommits);
        if (!simulatedNotch)
            runtime.GetInput().SetSafeAreaInsets(Engine::WebPage::SafeAreaInsets());
    }
#endif

    void ReportError(const std::string& error) { std::fprintf(stderr, "brainsqueeze: %s\n", error.c_str()); }
}

void GameSession::CatchStopSignals()
{
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

GameSession::GameSession(CommandLine commandLine) : options(std::move(commandLine)) {}

GameSession::~GameSession() = default;

int GameSession::Begin(std::string assetRoot)
{
    if (!CheckInputs())
        return 2;
    ConfigureRuntime(std::move(assetRoot));
    // The window comes first so a missing display is known before the game starts.
    OpenWindow();
    StartDrawing();
    if (!StartGame())
        return 1;
    if (!StartAutoplay())
        return 2;
    ConnectDevices();
    PrepareFrames();
    return 0;
}

bool GameSession::CheckInputs()
{
    if (!options.InputScript.empty() && !script.LoadFile(options.InputScript, &error))
    {
        ReportError(error);
        return false;
    }
    struct Output
    {
        const char* flag;
        const char* what;
        const std::string& path;
    };
    for (const Output& output :
         {Output{"--dump-state", "the state dump", options.DumpState}, Output{"--report", "the economy report", options.Report},
          Output{"--report-chart", "the economy chart", options.ReportChart}, Output{"--screenshot", "the screenshot", options.Screenshot}})
        if (!CheckOutputPath(output.flag, output.what, output.path, error))
        {
            ReportError(error);
            return false;
        }
    return true;
}

void GameSession::ConfigureRuntime(std::string assetRoot)
{
    runtimeOptions.AssetRoot = std::move(assetRoot);
    runtimeOptions.DataFolder = options.DataDir.empty() ? Engine::Runtime::DefaultDataFolder() : options.DataDir;
    runtimeOptions.Seed = options.Seed;
    runtimeOptions.ClockOffsetSeconds = options.ClockOffset;
#ifdef __EMSCRIPTEN__
    // The browser's console shows the log; a file in the save folder would grow in the page's
    // storage and be copied there again with every save.
    runtimeOptions.LogToFile = false;
#endif
    runtimeOptions.CheckPrefabsAtStart = true;
}

void GameSession::OpenWindow()
{
    headless = options.Headless;
    frames = options.Frames;
    if (headless)
        return;
    window = std::make_unique<Engine::Window>();
    std::string windowError;
    if (window->Open("Brainsqueeze", 540, 960, &windowError))
    {
        constexpr int iconSize = 64;
        window->SetIcon(AppIcon::Paint(iconSize), iconSize);
        return;
    }
    window.reset();
    headless = true;
    if (!frames && !options.Minutes)
        frames = fallbackHeadlessFrames;
    std::printf("No display: %s. Running the game headless for %lld frames instead.\n", windowError.c_str(),
                static_cast<long long>(*frames));
}

// Without a window the game can still draw offscreen: for --screenshot, and for the picture
// of a run on a machine with no display.
void GameSession::StartDrawing()
{
    screenshot = options.Screenshot;
    if (window)
    {
        std::string graphicsError;
        if (!presenter.StartOnCurrentContext(&graphicsError))
            Engine::Log::Warning("Drawing is off: " + graphicsError);
    }
    else if (!options.Headless)
    {
        std::string graphicsError;
        if (presenter.StartOffscreen(&graphicsError))
        {
            if (screenshot.empty())
                screenshot = (std::filesystem::path(runtimeOptions.DataFolder) / "last-run.png").string();
        }
        else
        {
            std::printf("No offscreen graphics either (%s): nothing will be drawn.\n", graphicsError.c_str());
        }
    }
    if (!screenshot.empty() && !frames)
        frames = 120;
}

bool GameSession::StartGame()
{
#ifdef __EMSCRIPTEN__
    const std::string analyticsFolder;  // the outside SDK calls' log stays out of the page's storage too
#else
    const std::string& analyticsFolder = runtimeOptions.DataFolder;
#endif
    runtime = std::make_unique<Engine::Runtime>(runtimeOptions);
    if (!runtime->Start(
            &Game::RegisterComponents, [&](Engine::World& world) { Game::InstallServices(world, analyticsFolder); }, &error))
    {
        ReportError(error);
        return false;
    }
    if (!options.InputScript.empty())
        runtime->GetInput().AddSource(&script);
    return true;
}

// The built-in player and the economy report; --minutes alone just ends the run.
bool GameSession::StartAutoplay()
{
    if (!options.Autoplay && !options.Minutes)
        return true;
    AutoplaySession::Options autoplayOptions;
    autoplayOptions.Play = options.Autoplay;
    autoplayOptions.Minutes = options.Minutes;
    autoplayOptions.ReportPath = options.Report;
    autoplayOptions.ChartPath = options.ReportChart;
    autoplayOptions.SettingsPath = (std::filesystem::path(runtimeOptions.AssetRoot) / "data/autoplay/AutoPlayer.json").string();
    autoplay = std::make_unique<AutoplaySession>(runtime->GetWorld(), runtime->GetInput(), autoplayOptions);
    if (autoplay->Start(&error))
        return true;
    ReportError(error);
    autoplay.reset();
    runtime->Shutdown();
    return false;
}

void GameSession::ConnectDevices()
{
    if (options.Notch)
        runtime->GetInput().SetSafeAreaInsets({0.06f, 0.035f, 0.0f, 0.0f});  // a notch on top, a home bar below
    if (!window)
        return;
    // Sound only with a window: headless and offscreen runs stay silent (and quiet in the log).
    if (auto* mixer = runtime->GetWorld().GetService<Engine::AudioMixer>())
        mixer->OpenDevice();
    window->ConnectHaptics(runtime->GetHaptics());
    Engine::Log::Info("Window open: " + window->RendererName());
}

void GameSession::PrepareFrames()
{
    // With nothing drawn the picture-only work is skipped; BRAINSQUEEZE_PICTURE_WORK=1 keeps it
    // (a soak run should exercise everything a player's game runs).
    const char* pictureWork = std::getenv("BRAINSQUEEZE_PICTURE_WORK");
    runtime->GetWorld().SetDrawsFrames(presenter.Started() || (pictureWork != nullptr && std::string(pictureWork) == "1"));
    focusPause = std::make_unique<FocusPause>(*runtime);
#ifdef __EMSCRIPTEN__
    flushedCommits = runtime->Store().CommitCount();
    WebPageHooks(*runtime, *focusPause, flushedCommits);
#endif
}

bool GameSession::Step()
{
    Engine::World& world = runtime->GetWorld();
    if (stopRequested || world.QuitRequested() || (frames && frame >= *frames) || (autoplay && autoplay->Done()))
        return false;
    if (window)
    {
        if (!HandleWindowEvents())
            return false;
        if (window->Minimized())
        {
            // Paused while minimised: no frames, and no time piles up for the return. (A
            // hidden page gets no frames from the browser at all.)
#ifndef __EMSCRIPTEN__
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
            window->FrameSeconds();
            return true;
        }
        WindowFrame();
    }
    else
        HeadlessFrame();
    ++frame;
#ifdef __EMSCRIPTEN__
    WebPageAfterFrame(*runtime, flushedCommits, options.Notch);
#endif
    return true;
}

bool GameSession::HandleWindowEvents()
{
    bool open = window->PumpEvents(runtime->GetInput());
    for (Engine::WindowEvent event : window->Events())
    {
        bool back = window->Focused() && !window->Minimized();
        switch (event)
        {
        case Engine::WindowEvent::FocusLost:
            focusPause->Pause("the window lost focus");
            break;
        case Engine::WindowEvent::Minimized:
            focusPause->Pause("the window was minimised");
            break;
        case Engine::WindowEvent::FocusGained:
        case Engine::WindowEvent::Restored:
        case Engine::WindowEvent::DidEnterForeground:
            if (back)
                focusPause->Resume("the window is back");
            break;
        case Engine::WindowEvent::WillEnterBackground:
            if (focusPause->Paused())
                FocusPause::SaveProgress(*runtime, "the app went to the background");
            else
                focusPause->Pause("the app went to the background");
            break;
        case Engine::WindowEvent::Terminating:
            FocusPause::SaveProgress(*runtime, "the system is ending the game");
            break;
        case Engine::WindowEvent::CloseRequested:
            FocusPause::SaveProgress(*runtime, "the window was closed");
            break;
        }
    }
    return open;
}

void GameSession::WindowFrame()
{
    Engine::World& world = runtime->GetWorld();
    runtime->Frame(window->FrameSeconds());
    if (autoplay)
        autoplay->AfterFrame();
    if (presenter.Started())
        presenter.Draw(world, window->Width(), window->Height());
    else
        window->Clear(0.53f, 0.78f, 0.95f);
    window->Present();
    // A paused game in the background needs few frames. The browser paces its own.
#ifndef __EMSCRIPTEN__
    window->Pace(focusPause->Paused() ? 20 : world.GetTime().TargetFrameRate());
#endif
}

void GameSession::HeadlessFrame()
{
    constexpr float fixedFrame = 1.0f / 60.0f;
    runtime->Frame(fixedFrame);
    if (autoplay)
        autoplay->AfterFrame();
    // Offscreen only the last frame is drawn: the picture is all that is kept.
    if (presenter.Started() && frames && frame == *frames - 1)
        presenter.Draw(runtime->GetWorld(), runtime->GetInput().ScreenWidth(), runtime->GetInput().ScreenHeight());
}

void GameSession::Finish()
{
    runtime->GetInput().RemoveSource(&script);
    Engine::World& world = runtime->GetWorld();
    exitCode = world.QuitRequested() ? world.QuitCode() : 0;
    FinishAutoplay();
    SaveScreenshot();
    if (std::string glErrors = presenter.TakeErrors(); !glErrors.empty())
        Engine::Log::Error("GL errors: " + glErrors);
    WriteStateDump();
    if (headless)
        PrintHeadlessSummary();
    ShutDown();
}

void GameSession::FinishAutoplay()
{
    if (!autoplay)
        return;
    if (!autoplay->Finish(&error))
    {
        ReportError(error);
        exitCode = exitCode != 0 ? exitCode : 1;
    }
    autoplay.reset();
}

void GameSession::SaveScreenshot()
{
    if (screenshot.empty())
        return;
    std::string shotError;
    if (window && presenter.Started())
        presenter.Draw(runtime->GetWorld(), window->Width(), window->Height());
    if (presenter.SaveScreenshot(screenshot, &shotError))
        std::printf("Screenshot: %s\n", screenshot.c_str());
    else
    {
        std::fprintf(stderr, "brainsqueeze: cannot write the screenshot %s: %s\n", screenshot.c_str(), shotError.c_str());
        exitCode = exitCode != 0 ? exitCode : 1;
    }
}

void GameSession::WriteStateDump()
{
    if (!options.DumpState.empty() && !WriteDump(*runtime, options.DumpState, error))
    {
        ReportError(error);
        exitCode = exitCode != 0 ? exitCode : 1;
    }
}

void GameSession::PrintHeadlessSummary()
{
    Engine::World& world = runtime->GetWorld();
    std::string sceneNames;
    for (int i = 0; i < world.SceneCount(); ++i)
        sceneNames += (i > 0 ? ", " : "") + world.GetSceneAt(i)->Name();
    SaveLoadData* data = SaveLoadSystem::InstanceOrNull() != nullptr ? SaveLoadSystem::InstanceOrNull()->Data() : nullptr;
    std::printf("Ran %lld frames (%.1f s of game time) headless. Loaded scenes: %s.\n", static_cast<long long>(frame),
                world.GetTime().TimeSinceStart(), sceneNames.empty() ? "none" : sceneNames.c_str());
    if (data != nullptr)
        std::printf("Level %d, %d coins. Save store: %s\n", data->Game.Level.Value(), data->Game.Coins.Value(),
                    runtime->StorePath().c_str());
}

void GameSession::ShutDown()
{
    runtime->Shutdown();
    if (auto* mixer = runtime->GetWorld().GetService<Engine::AudioMixer>())
        mixer->CloseDevice();  // before the window shuts SDL down
    presenter.Stop();          // GL objects go before their context
    window.reset();            // before the runtime whose haptics it drives
}
