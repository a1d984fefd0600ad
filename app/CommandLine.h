#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The executable's flags. Parse fails with a message naming the flag and the problem.
struct CommandLine
{
    bool Headless = false;
    std::optional<int64_t> Frames;
    std::string DataDir;
    std::optional<uint64_t> Seed;
    std::string InputScript;
    std::string DumpState;
    std::string AssetDir;
    std::string Screenshot;
    bool Help = false;
    bool Version = false;
    bool Notch = false;
    // The built-in player, the run's length in game minutes and the economy report.
    bool Autoplay = false;
    std::optional<double> Minutes;
    std::string Report;
    std::string ReportChart;
    // Seconds added to the wall clock the game reads (scripted checks of time away).
    int64_t ClockOffset = 0;

    static bool Parse(const std::vector<std::string>& arguments, CommandLine& out, std::string& error);
    static std::string Usage();
    // "Brainsqueeze 0.1.0": the project's version as CMake knows it.
    static std::string VersionText();
};
