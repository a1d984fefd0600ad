#pragma once

#include <string>

// Where the developer tools' access code comes from: the BRAINSQUEEZE_DEV_ACCESS_CODE environment
// variable, else "developerAccessCode" in config.json in the data folder, else the build's default.
// The code is compared, never logged.
class DeveloperAccessSettings
{
public:
    static constexpr const char* DefaultCode = "2580";
    static constexpr const char* EnvironmentVariable = "BRAINSQUEEZE_DEV_ACCESS_CODE";
    static constexpr const char* ConfigFileName = "config.json";
    static constexpr const char* ConfigKey = "developerAccessCode";
    static constexpr int CodeLength = 4;

    DeveloperAccessSettings() = default;
    explicit DeveloperAccessSettings(std::string code) : code(std::move(code)) {}

    // A setting that is not four digits is refused with a warning (which leaves the value out)
    // and the default is kept. An empty data folder reads no file.
    static DeveloperAccessSettings Load(const std::string& dataFolder);
    static bool IsValidCode(const std::string& candidate);

    // Exactly the code: no trimming, no case folding.
    bool Matches(const std::string& typed) const { return typed == code; }

private:
    std::string code = DefaultCode;
};
