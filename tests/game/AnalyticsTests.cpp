/*
 * Calls the analytics helpers by hand and checks which events and log lines they leave, then
 * checks how the stored playtime counts up over frames. Both fixtures read results from the same
 * two places: the backend's list of recent events and the integer store. The level tests need a
 * started game but never step it. The playtime tests work the other way round: they seed the store
 * before the start and then step, because the counting happens over time.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/PlaytimeAnalytics.h"
#include "game/services/ServiceBackend.h"
#include "tests/game/GameTest.h"

#include <functional>
#include <string>
#include <vector>

// The helpers run against a started game that has not stepped yet, so nothing but the test
// talks to the analytics backend.
class AnalyticsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        GameRuntime& run = NewGame();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a game
        // that failed to start.
        ASSERT_TRUE(run.Start()) << run.Error();
    }

    // "status name" of every progression event so far.
    std::vector<std::string> Progression() const
    {
        std::vector<std::string> lines;
        // The empty defaults make an entry without one of these keys fail the comparison instead
        // of throwing.
        for (const auto& line : game->Backend().Recent())
            if (line.value("sdk", "") == "analytics" && line.value("event", "") == "progression")
                lines.push_back(line.value("status", "") + " " + line.value("name", ""));
        return lines;
    }

    // The -1 default stands for an absent key, which tells an untouched counter from a written
    // level number.
    int Counter() { return game->Store().GetInt(AnalyticsHelper::LevelKey, -1); }
};

TEST_F(AnalyticsTest, LevelEndWithoutAStartSendsNothing)
{
    // Both ends run in one game, so the second pass also shows that the first left no level marked
    // as started.
    for (auto end : {&AnalyticsHelper::CompleteLevel, &AnalyticsHelper::FailLevel})
    {
        end();
        EXPECT_TRUE(Progression().empty());
        EXPECT_EQ(Counter(), -1) << "the counter is not touched";
        EXPECT_EQ(Engine::Log::CountContaining("Analytics - "), 0);
    }
}

TEST_F(AnalyticsTest, OnlyTheFirstEndAfterAStartReports)
{
    AnalyticsHelper::StartLevel();
    AnalyticsHelper::CompleteLevel();
    AnalyticsHelper::CompleteLevel();
    AnalyticsHelper::FailLevel();
    // On an empty store the start reports level 1 and the first completion writes 2. The next two
    // ends find no started level, so they change neither the list nor the counter.
    EXPECT_EQ(Progression(), (std::vector<std::string>{"Start Level_1", "Complete Level_1"}));
    EXPECT_EQ(Counter(), 2);
    EXPECT_FALSE(AnalyticsHelper::LevelWasStarted());
}

TEST_F(AnalyticsTest, FailuresRepeatTheLevelNameAndAWinMovesOn)
{
    // Starting from 3 tells a repeated level name apart from a fall back to level 1.
    game->Store().SetInt(AnalyticsHelper::LevelKey, 3);
    for (bool won : {false, false, true})
    {
        AnalyticsHelper::StartLevel();
        won ? AnalyticsHelper::CompleteLevel() : AnalyticsHelper::FailLevel();
    }
    AnalyticsHelper::StartLevel();
    // The two losses leave the counter at 3, so Level_3 starts three times. The win raises it to
    // 4, which the last start picks up; that start has no end, hence seven entries.
    EXPECT_EQ(Progression(), (std::vector<std::string>{"Start Level_3", "Fail Level_3", "Start Level_3", "Fail Level_3", "Start Level_3",
                                                       "Complete Level_3", "Start Level_4"}));
    EXPECT_EQ(Counter(), 4);

    std::vector<int> publisherLevels;
    for (const auto& line : game->Backend().Recent())
        if (line.value("sdk", "") == "publisher" && line.value("event", "") == "LevelStart")
            publisherLevels.push_back(line.value("levelNumber", 0));
    EXPECT_EQ(publisherLevels, (std::vector<int>{3, 3, 3, 4})) << "the publisher suite gets starts only";
    EXPECT_EQ(Engine::Log::CountContaining("Analytics - StartLevel:3"), 3);
    EXPECT_EQ(Engine::Log::CountContaining("Analytics - FailLevel:3"), 2);
    EXPECT_EQ(Engine::Log::CountContaining("Analytics - CompleteLevel:3"), 1);
}

TEST_F(AnalyticsTest, EachReportLogsItsLineAndReachesItsServices)
{
    // The log line is matched as a substring, while the event list must match completely, order
    // included.
    struct Case
    {
        const char* line;
        std::function<void()> call;
        std::vector<std::pair<std::string, std::string>> events;  // sdk, event, in order
    };
    const Case cases[] = {
        {"Analytics - Init",
         [] { AnalyticsHelper::Init(); },
         {{"analytics", "Initialize"}, {"social", "Init"}, {"social", "ActivateApp"}, {"ads", "Initialize"}}},
        {"Analytics - StartLevel:1", [] { AnalyticsHelper::StartLevel(); }, {{"analytics", "progression"}, {"publisher", "LevelStart"}}},
        {"Analytics - Upgraded: X", [] { AnalyticsHelper::Upgraded(2, "X"); }, {{"publisher", "SkillUpgraded"}, {"analytics", "design"}}},
        {"Analytics - Hired: Drone", [] { AnalyticsHelper::Hired("Drone"); }, {{"publisher", "Hire"}, {"analytics", "design"}}},
    };
    // All cases share one running game. Clearing the log and noting the event count first limits
    // each check to its own call, which relies on new events being added at the end of the list.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Engine::Log::ClearEntries();
        size_t before = game->Backend().Recent().size();
        c.call();
        EXPECT_EQ(Engine::Log::CountContaining(c.line), 1);
        std::vector<std::pair<std::string, std::string>> events;
        const auto& recent = game->Backend().Recent();
        for (size_t i = before; i < recent.size(); ++i)
            events.emplace_back(recent[i].value("sdk", ""), recent[i].value("event", ""));
        EXPECT_EQ(events, c.events);
    }

    const auto& recent = game->Backend().Recent();
    // Gives a copy of the first match, or a null json if there is none; an empty name matches any
    // name. Calling value() on a null json throws, so a missing event cannot pass through a
    // default.
    auto find = [&](const std::string& sdk, const std::string& event, const std::string& name = "")
    {
        for (const auto& line : recent)
            if (line.value("sdk", "") == sdk && line.value("event", "") == event && (name.empty() || line.value("name", "") == name))
                return line;
        return nlohmann::json();
    };
    nlohmann::json skill = find("publisher", "SkillUpgraded");
    // Upgraded receives only the new level, 2; the current level is reported as one below it, and
    // the name serves as the id too.
    EXPECT_EQ(skill.value("currentSkillLevel", -1), 1);
    EXPECT_EQ(skill.value("newSkillLevel", -1), 2);
    EXPECT_EQ(skill.value("skillId", ""), "X");
    EXPECT_EQ(skill.value("skillName", ""), "X");
    nlohmann::json upgrade = find("analytics", "design", "Upgrade");
    // Whole objects are compared, so an additional field fails as well as a wrong one.
    EXPECT_EQ(upgrade["fields"], (nlohmann::json{{"newSkillLevel", 2}, {"skillName", "X"}}));
    EXPECT_FALSE(find("analytics", "design", "Hired Drone").is_null());
    nlohmann::json hire = find("publisher", "Hire");
    EXPECT_EQ(hire["parameters"], (nlohmann::json{{"name", "Drone"}}));
    EXPECT_EQ(hire.value("connector", ""), "attribution");
}

class PlaytimeTest : public GameTest
{
protected:
    // The value has to be in the store before Start for the counting to go on from it. A negative
    // argument leaves the key absent, as on a first launch. The start is checked with EXPECT
    // because gtest's fatal assertions cannot be used in a function that returns a value.
    GameRuntime& StartWithPlaytime(int seconds)
    {
        GameRuntime& run = NewGame();
        if (seconds >= 0)
            run.Store().SetInt(PlaytimeAnalytics::PlaytimeKey, seconds);
        EXPECT_TRUE(run.Start()) << run.Error();
        return run;
    }

    int Stored() { return game->Store().GetInt(PlaytimeAnalytics::PlaytimeKey, -1); }

    std::vector<std::string> PlaytimeEvents()
    {
        std::vector<std::string> names;
        // Searching backwards from position 0 can match only at the very start, which makes rfind
        // a prefix test.
        for (const auto& line : game->Backend().Recent())
            if (line.value("event", "") == "design" && line.value("name", "").rfind("Playtime:", 0) == 0)
                names.push_back(line.value("name", ""));
        return names;
    }
};

TEST_F(PlaytimeTest, CountingStopsOncePastTenMinutes)
{
    struct Case
    {
        int stored;
        int after;
        std::vector<std::string> events;
    };
    // A second is added as long as the stored value is at most 600, so every case ends at 601.
    // Only 599 arrives at 600 by counting, and 600 / 60 gives the 10 in its event.
    const Case cases[] = {
        {601, 601, {}},  // ends before its first wait
        {600, 601, {}},  // one more second, then done
        {599, 601, {"Playtime:10"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        StartWithPlaytime(c.stored);
        // Four seconds are more than the two the longest case needs, so a counter that did not
        // stop would go past 601.
        game->StepSeconds(4.0f);
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(PlaytimeEvents(), c.events);
    }
}

TEST_F(PlaytimeTest, OneMinuteOfRealTimeSendsTheFirstMinuteEvent)
{
    StartWithPlaytime(-1);
    // Sixty waits of one second at 60 frames each make 3600 frames; the limit of 4000 ends the
    // loop if the counter gets stuck.
    int frames = game->StepUntil([&] { return Stored() == 60; }, 4000);
    EXPECT_NEAR(frames, 3600, 3) << "whole seconds of the fixed headless frame";
    EXPECT_EQ(PlaytimeEvents(), std::vector<std::string>{"Playtime:1"});
    game->StepSeconds(2.0f);
    // 62 is not a whole number of minutes, so the count goes on without a second event.
    EXPECT_EQ(Stored(), 62);
    EXPECT_EQ(PlaytimeEvents().size(), 1u);
}

TEST_F(PlaytimeTest, KeepsCountingWhileTheGameIsPaused)
{
    StartWithPlaytime(100);
    // Two frames let the counting begin before scaled time stops. The three seconds that follow
    // still raise 100 to 103, so the waits have to run on unscaled time.
    game->Step(2);
    game->World().GetTime().SetTimeScale(0.0f);
    game->StepSeconds(3.0f);
    EXPECT_EQ(Stored(), 103);
}
