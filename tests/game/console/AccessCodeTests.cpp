#include "engine/core/Log.h"
#include "game/console/DeveloperAccessSettings.h"
#include "game/console/QAConsole.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

TEST(DeveloperAccessSettings, TheCodeMatchesExactly)
{
    DeveloperAccessSettings settings("2580");
    const std::pair<const char*, bool> cases[] = {
        {"2580", true}, {"2580 ", false}, {" 2580", false}, {"258", false}, {"25800", false}, {"", false}, {"２５８０", false},
    };
    for (const auto& [typed, matches] : cases)
        EXPECT_EQ(settings.Matches(typed), matches) << '"' << typed << '"';
}

namespace
{
    struct ConfigCase
    {
        const char* Name;
        const char* Environment;  // null: unset
        const char* File;         // null: no config file
        const char* Accepted;
        bool Warns;
    };
}

TEST(DeveloperAccessSettings, ReadFromTheEnvironmentOrTheDataFolder)
{
    const ConfigCase cases[] = {
        {"nothing set", nullptr, nullptr, DeveloperAccessSettings::DefaultCode, false},
        {"config file", nullptr, R"({"developerAccessCode": "1111"})", "1111", false},
        {"other settings only", nullptr, R"({"something": 1})", DeveloperAccessSettings::DefaultCode, false},
        {"environment over the file", "4321", R"({"developerAccessCode": "1111"})", "4321", false},
        {"broken file", nullptr, "{\"developerAccessCode\": ", DeveloperAccessSettings::DefaultCode, true},
        {"a number, not a string", nullptr, R"({"developerAccessCode": 1111})", DeveloperAccessSettings::DefaultCode, true},
        {"not four digits", nullptr, R"({"developerAccessCode": "12a4"})", DeveloperAccessSettings::DefaultCode, true},
        {"environment not four digits", "98765", nullptr, DeveloperAccessSettings::DefaultCode, true},
    };
    fs::path folder = TestFolder("access");
    for (const ConfigCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.File != nullptr)
            std::ofstream(folder / DeveloperAccessSettings::ConfigFileName) << c.File;
        if (c.Environment != nullptr)
            setenv(DeveloperAccessSettings::EnvironmentVariable, c.Environment, 1);
        else
            unsetenv(DeveloperAccessSettings::EnvironmentVariable);
        int warnings = Engine::Log::CountOf(Engine::LogLevel::Warning);
        DeveloperAccessSettings settings = DeveloperAccessSettings::Load(folder.string());
        EXPECT_TRUE(settings.Matches(c.Accepted));
        EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Warning) > warnings, c.Warns);
        // A refused value is not written out either.
        EXPECT_EQ(Engine::Log::CountContaining("12a4") + Engine::Log::CountContaining("98765"), 0);
    }
    unsetenv(DeveloperAccessSettings::EnvironmentVariable);
    fs::remove_all(folder);
}

TEST(QAConsoleLevelInput, OnlyAWholeIntegerParses)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"2x", std::nullopt},
        {" 2", std::nullopt},
        {"2147483648", std::nullopt},
        {"2", 2},
        {"-3", -3},
        {"0", 0},
        {"+5", 5},
        {"007", 7},
    };
    for (const auto& [text, level] : cases)
        EXPECT_EQ(QAConsole::ParseLevel(text), level) << '"' << text << '"';
}
