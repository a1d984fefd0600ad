#include "app/GameApp.h"

#include "app/GameSession.h"

#include "engine/platform/WebPage.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/away/AwayEarnings.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/devtools/autoplay/AutoplaySession.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

GameApp::GameApp(CommandLine commandLine, std::string executable) : options(std::move(commandLine)), executablePath(std::move(executable))
{
}

// Returns the first match in this order: the --assets option, the environment variable, assets
// beside the executable, the installed data folder, the folder set at build time. The third and
// fourth count only if they hold project.json; the others are returned without a look at the disk,
// so a wrong --assets path is not quietly replaced by another folder.
std::string GameApp::FindAssets() const
{
    if (!options.AssetDir.empty())
        return options.AssetDir;
    if (const char* fromEnvironment = std::getenv("BRAINSQUEEZE_ASSETS"); fromEnvironment != nullptr && fromEnvironment[0] != '\0')
        return fromEnvironment;
    // argv[0] is a bare name when the game is found on PATH: ask the kernel where it really is.
    std::error_code failed;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    // Without /proc, argv[0] is the next best source; the error_code overloads keep a failed
    // lookup from throwing.
    if (failed || executable.empty())
        executable = std::filesystem::weakly_canonical(executablePath, failed);
    std::error_code ignored;
    auto besideExecutable = executable.parent_path() / "assets";
    if (std::filesystem::exists(besideExecutable / "project.json", ignored))
        return besideExecutable.string();
    // A player's install: PREFIX/bin/brainsqueeze reads PREFIX/share/brainsqueeze.
    auto installed = executable.parent_path().parent_path() / BRAINSQUEEZE_DATA_SUBDIR;
    if (std::filesystem::exists(installed / "project.json", ignored))
        return installed.string();
    return BRAINSQUEEZE_ASSET_DIR;
}

int GameApp::Run()
{
    GameSession::CatchStopSignals();

    auto session = std::make_unique<GameSession>(options);
    if (int failed = session->Begin(FindAssets()); failed != 0)
        return failed;
    GameSession* run = session.get();
    Engine::WebPage::RunMainLoop([run] { return run->Step(); }, [run] { run->Finish(); });
    return run->ExitCode();
}
