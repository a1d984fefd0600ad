#include "game/services/AnalyticsHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/FacebookHelper.h"
#include "game/services/MaxSDKHelper.h"
#include "game/services/ServiceBackend.h"
#include "game/services/TavrinAnalyticsHelper.h"

namespace
{
    ServiceBackend* Backend()
    {
        Engine::World* world = Engine::World::Current();
        return world != nullptr ? world->GetService<ServiceBackend>() : nullptr;
    }

    Engine::KeyValueStore* Store()
    {
        Engine::World* world = Engine::World::Current();
        return world != nullptr ? world->GetService<Engine::KeyValueStore>() : nullptr;
    }

    void Progression(const char* status, const std::string& name)
    {
        if (ServiceBackend* backend = Backend())
            backend->Record("analytics", "progression", {{"status", status}, {"name", name}});
    }
}

void AnalyticsHelper::Init()
{
    if (ServiceBackend* backend = Backend())
        backend->Record("analytics", "Initialize");
    FacebookHelper::Initialize();
    MaxSDKHelper::Initialize();
    Engine::Log::Info("Analytics - Init");
}

// Levels count from 1, which is also the answer when there is no store or nothing has been saved.
int AnalyticsHelper::GetCurrentLevelIndex()
{
    Engine::KeyValueStore* store = Store();
    return store != nullptr ? store->GetInt(LevelKey, 1) : 1;
}

std::string AnalyticsHelper::GetCurrentLevelName() { return "Level_" + std::to_string(GetCurrentLevelIndex()); }

// Saves at once so that the new level survives a sudden exit; without a store the index stays at
// 1.
void AnalyticsHelper::IncrementLevel()
{
    if (Engine::KeyValueStore* store = Store())
    {
        store->SetInt(LevelKey, GetCurrentLevelIndex() + 1);
        store->Save();
    }
}

void AnalyticsHelper::StartLevel()
{
    // Set even when no backend is there to record the start, because the level flow must not
    // depend on reporting.
    levelWasStarted = true;
    Progression("Start", GetCurrentLevelName());
    if (ServiceBackend* backend = Backend())
        backend->Record("publisher", "LevelStart",
                        {{"levelNumber", GetCurrentLevelIndex()}, {"missionType", "Level"}, {"missionName", "Level"}});
    Engine::Log::Info("Analytics - StartLevel:" + std::to_string(GetCurrentLevelIndex()));
}

void AnalyticsHelper::CompleteLevel()
{
    // An end without a start is ignored, so a second call cannot advance the level twice.
    if (!levelWasStarted)
        return;
    Progression("Complete", GetCurrentLevelName());
    Engine::Log::Info("Analytics - CompleteLevel:" + std::to_string(GetCurrentLevelIndex()));
    // Must come after the reports, which read the stored index: finishing level 4 reports Level_4
    // and only then stores 5.
    IncrementLevel();
    levelWasStarted = false;
}

// Leaves the stored index alone, so the next StartLevel reports the same level again.
void AnalyticsHelper::FailLevel()
{
    if (!levelWasStarted)
        return;
    Progression("Fail", GetCurrentLevelName());
    Engine::Log::Info("Analytics - FailLevel:" + std::to_string(GetCurrentLevelIndex()));
    levelWasStarted = false;
}

void AnalyticsHelper::Upgraded(int newSkillLevel, const std::string& skillName)
{
    if (ServiceBackend* backend = Backend())
    {
        // The previous level is derived, not passed in: a newSkillLevel of 3 is sent with a
        // currentSkillLevel of 2.
        backend->Record(
            "publisher", "SkillUpgraded",
            {{"currentSkillLevel", newSkillLevel - 1}, {"newSkillLevel", newSkillLevel}, {"skillId", skillName}, {"skillName", skillName}});
        backend->Record("analytics", "design",
                        {{"name", "Upgrade"}, {"fields", {{"newSkillLevel", newSkillLevel}, {"skillName", skillName}}}});
    }
    Engine::Log::Info("Analytics - Upgraded: " + skillName);
}

void AnalyticsHelper::Hired(const std::string& name)
{
    TavrinAnalyticsHelper::HireEvent(name);
    if (ServiceBackend* backend = Backend())
        backend->Record("analytics", "design", {{"name", "Hired " + name}});
    Engine::Log::Info("Analytics - Hired: " + name);
}

void AnalyticsHelper::WelcomeBack(int64_t awaySeconds, int coins)
{
    if (ServiceBackend* backend = Backend())
        backend->Record("analytics", "design", {{"name", "WelcomeBack"}, {"awaySeconds", awaySeconds}, {"coins", coins}});
    Engine::Log::Info("Analytics - WelcomeBack: " + std::to_string(awaySeconds) + " s away, " + std::to_string(coins) + " coins");
}
