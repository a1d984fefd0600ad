#pragma once

#include "tests/app/AppProcess.h"
#include "tests/app/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Base of the executable tests. Each test owns a temp folder holding the game's data folder and
// XDG_DATA_HOME, so no run reads or writes the real user folder.
class AppTest : public ::testing::Test
{
public:
    // What a first run stores under "Data": a new game (the level has set the first machine's
    // price), compact JSON in declaration order.
    static constexpr const char* DefaultSave =
        R"({"Game":{"IsBasicTutorialComplete":{"Value":false},"IsGrassTutorialComplete":{"Value":false},)"
        R"("IsPurchaseTutorialComplete":{"Value":false},"IsUpgradeTutorialComplete":{"Value":false},"Level":{"Value":1},)"
        R"("Coins":{"Value":100}},"Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
        R"("UpgradeData":{"CurrentExtractorPrice":{"Value":100},"CurrentHunterPrice":{"Value":1000},)"
        R"("CurrentAssistentPrice":{"Value":500},"UnlockedHunters":{"Value":0},"UnlockeSalers":{"Value":0},)"
        R"("PlayerData":{"PlayerSpeedLvl":{"Value":0},"PlayerStrengthLvl":{"Value":0}},"ExtractorsData":{"Extractors":[]},)"
        R"("CollectorData":{"Capacity":{"Value":0}},"HarpoonData":{"RopesAmount":{"Value":0},"Range":{"Value":0}},)"
        R"("NetData":{"Width":{"Value":0},"Range":{"Value":0},"Ammo":{"Value":0}}}})";

    static std::string ReadText(const std::filesystem::path& file);
    static void WriteText(const std::filesystem::path& file, const std::string& text);
    // Parsed file; a null document (and a test failure) when it is missing or not JSON.
    static nlohmann::ordered_json ReadJson(const std::filesystem::path& file);

protected:
    const std::filesystem::path& Root() const { return root.Path(); }
    std::filesystem::path DataDir() const { return Root() / "data"; }
    // Where the game keeps its data when no --data-dir is given.
    std::filesystem::path DefaultDataDir() const { return Root() / "xdg" / "brainsqueeze"; }

    // The environment of every run: the real one, minus what would make runs differ by machine.
    AppProcess::Environment Environment() const;
    // Exactly these arguments. A sanitizer report in the output fails the test, whatever the
    // exit code (a run expected to fail would otherwise hide one).
    AppResult Run(std::vector<std::string> arguments, std::chrono::milliseconds timeout = AppProcess::DefaultTimeout) const;
    static AppResult Run(std::vector<std::string> arguments, const AppProcess::Environment& environment,
                         std::chrono::milliseconds timeout = AppProcess::DefaultTimeout);
    static void ExpectNoSanitizerReport(const AppResult& result);
    // --headless --data-dir DIR, then the arguments.
    AppResult RunHeadless(std::vector<std::string> arguments, const std::filesystem::path& dataDir) const;
    AppResult RunHeadless(std::vector<std::string> arguments) const { return RunHeadless(std::move(arguments), DataDir()); }

    // The save store of a data folder, read and written the way the game does. A missing store
    // reads as no key and is not created by reading.
    static std::optional<std::string> StoreString(const std::filesystem::path& dataDir, const std::string& key);
    static void SetStoreString(const std::filesystem::path& dataDir, const std::string& key, const std::string& value);
    std::optional<std::string> StoreString(const std::string& key) const { return StoreString(DataDir(), key); }

private:
    TempDir root;
};
