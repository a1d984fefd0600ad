#pragma once

#include "app/CommandLine.h"

#include <string>

// Runs the game: with a window when a display is there, headless otherwise or when asked.
class GameApp
{
public:
    GameApp(CommandLine options, std::string executablePath);
    // The process exit code: 0 on a clean run, 1 when the game failed, 2 on bad input.
    int Run();

private:
    std::string FindAssets() const;

    CommandLine options;
    std::string executablePath;
};
