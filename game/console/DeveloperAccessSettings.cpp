#include "game/console/DeveloperAccessSettings.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

bool DeveloperAccessSettings::IsValidCode(const std::string& candidate)
{
    if (candidate.size() != static_cast<size_t>(CodeLength))
        return false;
    for (char c : candidate)
        if (c < '0' || c > '9')
            return false;
    return true;
}

DeveloperAccessSettings DeveloperAccessSettings::Load(const std::string& dataFolder)
{
    if (const char* fromEnvironment = std::getenv(EnvironmentVariable); fromEnvironment != nullptr && fromEnvironment[0] != '\0')
    {
        if (IsValidCode(fromEnvironment))
            return DeveloperAccessSettings(fromEnvironment);
        Engine::Log::Warning(std::string("Developer tools - the ") + EnvironmentVariable +
                             " setting is not 4 digits; the default access code stays in use");
        return DeveloperAccessSettings();
    }
    if (dataFolder.empty())
        return DeveloperAccessSettings();
    std::filesystem::path path = std::filesystem::path(dataFolder) / ConfigFileName;
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed))
        return DeveloperAccessSettings();
    nlohmann::json config;
    std::string readError;
    if (!Engine::JsonFile::Read(path.string(), config, readError))
    {
        Engine::Log::Warning("Developer tools - " + readError + "; the default access code stays in use");
        return DeveloperAccessSettings();
    }
    if (!config.is_object())
    {
        Engine::Log::Warning("Developer tools - " + path.string() + " is not a JSON object; the default access code stays in use");
        return DeveloperAccessSettings();
    }
    if (!config.contains(ConfigKey))
        return DeveloperAccessSettings();
    const nlohmann::json& value = config[ConfigKey];
    if (!value.is_string() || !IsValidCode(value.get<std::string>()))
    {
        Engine::Log::Warning("Developer tools - \"" + std::string(ConfigKey) + "\" in " + path.string() +
                             " must be a string of 4 digits; the default access code stays in use");
        return DeveloperAccessSettings();
    }
    return DeveloperAccessSettings(value.get<std::string>());
}
