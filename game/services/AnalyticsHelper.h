#pragma once

#include <cstdint>
#include <string>

// The one front door for analytics: starts the SDKs and reports level progression,
// upgrades and hires.
class AnalyticsHelper
{
public:
    static constexpr const char* LevelKey = "AH_GA_Level";

    static void Init();
    static void StartLevel();
    static void CompleteLevel();
    static void FailLevel();
    static void Upgraded(int newSkillLevel, const std::string& skillName);
    static void Hired(const std::string& name);
    // The player came back after awaySeconds with coins earned by the base meanwhile.
    static void WelcomeBack(int64_t awaySeconds, int coins);

    static int GetCurrentLevelIndex();
    static std::string GetCurrentLevelName();
    static void IncrementLevel();

    static bool LevelWasStarted() { return levelWasStarted; }
    // Back to "no level started" (the flag lives only in memory, like after an app restart).
    static void ResetForNewRun() { levelWasStarted = false; }

private:
    static inline bool levelWasStarted = false;
};
