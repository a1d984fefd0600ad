#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"
#include "game/core/save/SaveLoadSystem.h"
#include "tests/game/GameTest.h"
#include "tests/game/LevelProject.h"
#include "tests/game/TempFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>

namespace
{
    // Compared character by character with the serializer's output, so a new, renamed or reordered
    // field or a changed default must be carried over here, odd key spellings included.
    const std::string DefaultDocument =
        R"({"Game":{"IsBasicTutorialComplete":{"Value":false},"IsGrassTutorialComplete":{"Value":false},)"
        R"("IsPurchaseTutorialComplete":{"Value":false},"IsUpgradeTutorialComplete":{"Value":false},"Level":{"Value":1},)"
        R"("Coins":{"Value":100}},"Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
        R"("UpgradeData":{"CurrentExtractorPrice":{"Value":0},"CurrentHunterPrice":{"Value":0},"CurrentAssistentPrice":{"Value":0},)"
        R"("UnlockedHunters":{"Value":0},"UnlockeSalers":{"Value":0},)"
        R"("PlayerData":{"PlayerSpeedLvl":{"Value":0},"PlayerStrengthLvl":{"Value":0}},"ExtractorsData":{"Extractors":[]},)"
        R"("CollectorData":{"Capacity":{"Value":0}},"HarpoonData":{"RopesAmount":{"Value":0},"Range":{"Value":0}},)"
        R"("NetData":{"Width":{"Value":0},"Range":{"Value":0},"Ammo":{"Value":0}}}})";

    // Every field differs from its default and from its neighbours, so a swapped or dropped
    // field shows; the largest int must survive too (nothing the game holds goes below 0).
    const std::string CustomDocument =
        R"({"Game":{"IsBasicTutorialComplete":{"Value":true},"IsGrassTutorialComplete":{"Value":false},)"
        R"("IsPurchaseTutorialComplete":{"Value":true},"IsUpgradeTutorialComplete":{"Value":false},"Level":{"Value":7},)"
        R"("Coins":{"Value":250}},"Settings":{"SoundEnabled":{"Value":false},"VibrationEnabled":{"Value":true}},)"
        R"("UpgradeData":{"CurrentExtractorPrice":{"Value":450},"CurrentHunterPrice":{"Value":12},)"
        R"("CurrentAssistentPrice":{"Value":2147483647},"UnlockedHunters":{"Value":0},"UnlockeSalers":{"Value":1},)"
        R"("PlayerData":{"PlayerSpeedLvl":{"Value":3},"PlayerStrengthLvl":{"Value":4}},)"
        R"("ExtractorsData":{"Extractors":[{"Capacity":{"Value":1},"Income":{"Value":2}},{"Capacity":{"Value":0},"Income":{"Value":5}}]},)"
        R"("CollectorData":{"Capacity":{"Value":6}},"HarpoonData":{"RopesAmount":{"Value":7},"Range":{"Value":8}},)"
        R"("NetData":{"Width":{"Value":9},"Range":{"Value":10},"Ammo":{"Value":11}}}})";

    // Parses without exceptions, so an empty or broken document gives -1, a number the tests never
    // set. A readable document that lacks the coins would still throw.
    int StoredCoins(GameRuntime& game)
    {
        nlohmann::json document = nlohmann::json::parse(game.StoredDocument(), nullptr, false);
        return document.is_discarded() ? -1 : document["Game"]["Coins"]["Value"].get<int>();
    }

    const Engine::LogEntry* FirstWarning()
    {
        for (const auto& entry : Engine::Log::Entries())
            if (entry.Level == Engine::LogLevel::Warning)
                return &entry;
        return nullptr;
    }
}

class SaveSystemTest : public GameTest
{
protected:
    // The text goes in before Start because loading happens there; set any later, it would have no
    // part in the load.
    GameRuntime& StartWithDocument(const std::string& text)
    {
        GameRuntime& run = NewGame();
        run.Store().SetString(SaveLoadSystem::DataKey, text);
        EXPECT_TRUE(run.Start()) << run.Error();
        return run;
    }

    // Up to the start-up write (the deferred step a frame or two in).
    void StepToFirstWrite(GameRuntime& run)
    {
        // The bound of 10 frames also checks that the start-up write comes promptly. A failed
        // assertion here leaves only this helper, not the test that called it.
        ASSERT_GT(run.StepUntil([&] { return run.Saves().WriteCount() >= 1; }, 10), 0);
    }

    // Past the start-up write, with no quiet period running.
    void SettleSaves(GameRuntime& run)
    {
        StepToFirstWrite(run);
        // Both conditions are needed: the delay can reach zero while a change still waits, and a
        // change can be written while the new delay runs. 300 frames are 5 seconds, ample for the
        // real scene's one-second period.
        ASSERT_GT(run.StepUntil([&] { return run.Saves().Delay() == 0.0f && !run.Saves().NeedSave(); }, 300), 0);
    }
};

TEST(SaveDocument, DefaultTreeIsTheCompactDocumentInDeclarationOrder)
{
    EXPECT_EQ(SaveLoadSerializer::Serialize(SaveLoadData{}), DefaultDocument);
}

// The text is written over a kept buffer: whatever it held before, longer or shorter, is gone,
// and the document is the one nlohmann's dump of the same values gives, extremes and lists included.
TEST(SaveDocument, WritingOverAKeptBufferGivesTheSameDocument)
{
    SaveLoadData data;
    data.Game.Coins.LoadValue(std::numeric_limits<int>::min());
    data.Game.Level.LoadValue(std::numeric_limits<int>::max());
    data.Settings.SoundEnabled.LoadValue(false);
    for (int i = 0; i < 3; ++i)
    {
        data.UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
        data.UpgradeData.ExtractorsData.Extractors.back()->Income.LoadValue(-i);
    }
    nlohmann::ordered_json rebuilt = nlohmann::ordered_json::parse(DefaultDocument);
    rebuilt["Game"]["Coins"]["Value"] = std::numeric_limits<int>::min();
    rebuilt["Game"]["Level"]["Value"] = std::numeric_limits<int>::max();
    rebuilt["Settings"]["SoundEnabled"]["Value"] = false;
    for (int i = 0; i < 3; ++i)
        rebuilt["UpgradeData"]["ExtractorsData"]["Extractors"].push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", -i}}}});
    const std::string expected = rebuilt.dump();
    EXPECT_EQ(SaveLoadSerializer::Serialize(data), expected);

    for (const std::string& before : {std::string(), std::string(5000, 'x'), std::string("{\"stale\":1}")})
    {
        std::string kept = before;
        SaveLoadSerializer::SerializeInto(data, kept);
        EXPECT_EQ(kept, expected);
        SaveLoadSerializer::SerializeInto(SaveLoadData{}, kept);
        EXPECT_EQ(kept, DefaultDocument);
    }
}

TEST_F(SaveSystemTest, FreshInstallLoadsDefaultsAndWritesTheDefaultDocument)
{
    GameRuntime& run = NewGame();
    ASSERT_TRUE(run.Start()) << run.Error();
    EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 100);
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 1);
    // Checked before any frame has run, because the deferred start-up step does write the document
    // soon after.
    EXPECT_FALSE(run.Store().HasKey(SaveLoadSystem::DataKey)) << "loading alone must not write";

    StepToFirstWrite(run);
    EXPECT_EQ(run.StoredDocument(), DefaultDocument);
}

TEST_F(SaveSystemTest, SettingTheCurrentValueNeitherSavesNorRaisesTheEvent)
{
    GameRuntime& run = NewGame();
    ASSERT_TRUE(run.Start()) << run.Error();
    // Outside a quiet period an unwanted save would show at once in the write count. Within one it
    // would only be held back, so the run is settled first.
    SettleSaves(run);
    SaveLoadData& data = *SLS::Data();

    // Each case pairs a setter that repeats the default with a subscription that counts events in
    // the integer it is given. The repeated values rely on a fresh install: 100 coins, level 1,
    // sound on, tutorial not complete.
    struct Case
    {
        const char* name;
        std::function<void()> setSame;
        std::function<Engine::SubscriptionId(int&)> watch;
    };
    const Case cases[] = {
        {"Coins", [&] { data.Game.Coins.SetValue(100); },
         [&](int& seen) { return data.Game.Coins.OnValueChanged.Subscribe([&seen](int) { ++seen; }); }},
        {"Level", [&] { data.Game.Level.SetValue(1); },
         [&](int& seen) { return data.Game.Level.OnValueChanged.Subscribe([&seen](int) { ++seen; }); }},
        {"SoundEnabled", [&] { data.Settings.SoundEnabled.SetValue(true); },
         [&](int& seen) { return data.Settings.SoundEnabled.OnValueChanged.Subscribe([&seen](bool) { ++seen; }); }},
        {"IsBasicTutorialComplete", [&] { data.Game.IsBasicTutorialComplete.SetValue(false); },
         [&](int& seen) { return data.Game.IsBasicTutorialComplete.OnValueChanged.Subscribe([&seen](bool) { ++seen; }); }},
    };
    // The counters outlive the subscriptions, which stay until the run ends.
    std::array<int, std::extent_v<decltype(cases)>> seen{};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Subscribes before the value is set, so that an event raised inside SetValue would be
        // counted.
        c.watch(seen[i]);
        int writes = run.Saves().WriteCount();
        c.setSame();
        EXPECT_EQ(seen[i], 0);
        EXPECT_EQ(run.Saves().WriteCount(), writes);
        EXPECT_FALSE(run.Saves().NeedSave());
    }

    // A real change outside a quiet period is written at once, then announced with the new value.
    int announced = 0;
    // Starts at -1, which no write count can equal, so a missing event fails the check below.
    int writesWhenAnnounced = -1;
    data.Game.Coins.OnValueChanged.Subscribe(
        [&](int value)
        {
            announced = value;
            writesWhenAnnounced = run.Saves().WriteCount();
        });
    // The count taken inside the event is already one higher, so the listener runs after the
    // write. During a quiet period the order differs, as the event is then raised while the write
    // still waits.
    int writes = run.Saves().WriteCount();
    data.Game.Coins.SetValue(140);
    EXPECT_EQ(announced, 140);
    EXPECT_EQ(writesWhenAnnounced, writes + 1);
    EXPECT_EQ(StoredCoins(run), 140);
}

TEST_F(SaveSystemTest, TenChangesInOneQuietPeriodAreWrittenTwice)
{
    GameRuntime& run = NewGame();
    ASSERT_TRUE(run.Start()) << run.Error();
    SettleSaves(run);
    const int before = run.Saves().WriteCount();
    StoredValue<int>& coins = SLS::Data()->Game.Coins;

    // Opens the quiet period. The nine changes that follow, one frame apart, take 9/60 = 0.15
    // seconds and so fall well inside it.
    coins.SetValue(101);
    EXPECT_EQ(run.Saves().WriteCount(), before + 1) << "the first change of a burst is written at once";
    EXPECT_EQ(StoredCoins(run), 101);
    for (int value = 102; value <= 110; ++value)
    {
        run.Step(1);
        coins.SetValue(value);
    }
    // All nine later changes are still held, so the store keeps the first value of the burst.
    EXPECT_EQ(run.Saves().WriteCount(), before + 1);
    EXPECT_EQ(StoredCoins(run), 101);

    // The scene's quiet period is one second, counted from the first write.
    int frames = run.StepUntil([&] { return run.Saves().WriteCount() == before + 2; }, 200);
    // The 9 frames already stepped in the loop belong to the same period: a write 51 frames later
    // makes 60, one second. The range of 59 to 62 leaves room for float rounding and for the frame
    // in which the timer runs out. A timeout returns -1, which makes 8 and fails.
    EXPECT_GE(frames + 9, 59);
    EXPECT_LE(frames + 9, 62);
    // Only the latest value is written; those between 101 and 110 never reach the store.
    EXPECT_EQ(StoredCoins(run), 110);

    // 180 more frames, three times the quiet period, show that the second write leaves nothing
    // pending behind it.
    run.StepSeconds(3.0f);
    EXPECT_EQ(run.Saves().WriteCount(), before + 2);
}

TEST_F(SaveSystemTest, ZeroSaveDelayWritesEveryChange)
{
    TempFolder assets;
    LevelProject project;
    project.Levels = 1;
    // Needs a written project because the delay is set in the main scene's JSON, and the real
    // scene uses one second.
    project.SaveDelay = 0.0f;
    project.WriteTo(assets);
    GameRuntime& run = NewGame(assets.Path());
    ASSERT_TRUE(run.Start()) << run.Error();
    StepToFirstWrite(run);
    run.Step(5);

    const int before = run.Saves().WriteCount();
    // Frames run only after changes 3, 6 and 9, so the loop covers changes made within one frame
    // as well as changes in different frames. Each must add exactly one write.
    for (int i = 1; i <= 10; ++i)
    {
        SLS::Data()->Game.Coins.SetValue(100 + i);
        EXPECT_EQ(run.Saves().WriteCount(), before + i);
        EXPECT_EQ(StoredCoins(run), 100 + i);
        if (i % 3 == 0)
            run.Step(1);
    }
}

TEST_F(SaveSystemTest, PartialDocumentsKeepTheDefaultsOfWhatIsMissing)
{
    // Each case gives a document that is incomplete but readable. What is missing, null or unknown
    // must not count as damage: the defaults fill the gaps, and neither a backup nor a warning
    // appears.
    struct Case
    {
        const char* name;
        const char* text;
        std::function<void(const SaveLoadData&)> check;
    };
    // In the extractor case the list length comes from the document, so even the empty {} makes an
    // entry, with both of its values at 0.
    const Case cases[] = {
        {"no Settings", R"({"Game":{"Coins":{"Value":5}}})",
         [](const SaveLoadData& d)
         {
             EXPECT_EQ(d.Game.Coins.Value(), 5);
             EXPECT_EQ(d.Game.Level.Value(), 1);
             EXPECT_TRUE(d.Settings.SoundEnabled.Value());
             EXPECT_TRUE(d.Settings.VibrationEnabled.Value());
         }},
        {"three extractors", R"({"UpgradeData":{"ExtractorsData":{"Extractors":[{"Capacity":{"Value":1}},{"Income":{"Value":2}},{}]}}})",
         [](const SaveLoadData& d)
         {
             const auto& list = d.UpgradeData.ExtractorsData.Extractors;
             ASSERT_EQ(list.size(), 3u);
             EXPECT_EQ(list[0]->Capacity.Value(), 1);
             EXPECT_EQ(list[0]->Income.Value(), 0);
             EXPECT_EQ(list[1]->Capacity.Value(), 0);
             EXPECT_EQ(list[1]->Income.Value(), 2);
             EXPECT_EQ(list[2]->Capacity.Value(), 0);
             EXPECT_EQ(d.Game.Coins.Value(), 100);
         }},
        {"unknown keys", R"({"Version":3,"Game":{"Coins":{"Value":7},"Gems":{"Value":9},"Level":{"Value":2,"Extra":true}},"Cheats":{}})",
         [](const SaveLoadData& d)
         {
             EXPECT_EQ(d.Game.Coins.Value(), 7);
             EXPECT_EQ(d.Game.Level.Value(), 2);
         }},
        {"nulls count as missing",
         R"({"Game":{"Coins":null,"Level":{"Value":null}},"Settings":null,"UpgradeData":{"ExtractorsData":{"Extractors":null},"NetData":{"Ammo":{"Value":4}}}})",
         [](const SaveLoadData& d)
         {
             EXPECT_EQ(d.Game.Coins.Value(), 100);
             EXPECT_EQ(d.Game.Level.Value(), 1);
             EXPECT_TRUE(d.Settings.SoundEnabled.Value());
             EXPECT_TRUE(d.UpgradeData.ExtractorsData.Extractors.empty());
             EXPECT_EQ(d.UpgradeData.NetData.Ammo.Value(), 4);
             EXPECT_EQ(d.UpgradeData.NetData.Range.Value(), 0);
         }},
        {"empty object", "{}", [](const SaveLoadData& d) { EXPECT_EQ(SaveLoadSerializer::Serialize(d), DefaultDocument); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Earlier cases share the same log, so it is emptied for the warning count below to cover
        // this run alone.
        Engine::Log::ClearEntries();
        GameRuntime& run = StartWithDocument(c.text);
        c.check(*SLS::Data());
        EXPECT_TRUE(run.Saves().LastBackupKey().empty());
        EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Warning), 0);
        // The next write is a whole document again, the missing parts filled in.
        StepToFirstWrite(run);
        EXPECT_EQ(run.StoredDocument(), SaveLoadSerializer::Serialize(*SLS::Data()));
    }
}

TEST_F(SaveSystemTest, UnreadableDocumentsAreKeptAsideAndPlayStartsFromDefaults)
{
    // Each text is either not a JSON object or holds a value of the wrong kind or size. One such
    // value rejects the whole document, and the warning must name the place where reading failed.
    struct Case
    {
        const char* name;
        const char* text;
        const char* named;  // what the warning must point at
    };
    // The int32 cases lie one step outside the range: 2147483648 is the maximum plus one,
    // -2147483649 the minimum minus one. The extremes themselves are accepted, as CustomDocument
    // shows. 18446744073709551615 fits only an unsigned 64-bit number, so it checks that the value
    // is not wrapped into range on the way.
    const Case cases[] = {
        {"not JSON", R"({"Game":{"Coins":)", "not valid JSON"},
        {"JSON array", R"([{"Game":{}}])", "not a JSON object"},
        {"wrong leaf type", R"({"Game":{"Coins":{"Value":"lots"}}})", "Game.Coins.Value"},
        {"bad leaf after a good one", R"({"Game":{"Coins":{"Value":5},"Level":{"Value":true}}})", "Game.Level.Value"},
        {"leaf not wrapped", R"({"Game":{"Coins":250}})", "Game.Coins"},
        {"record of the wrong type", R"({"Settings":"on"})", "Settings"},
        {"Extractors not a list", R"({"UpgradeData":{"ExtractorsData":{"Extractors":{"Capacity":{"Value":1}}}}})", "Extractors"},
        {"fractional number", R"({"Game":{"Coins":{"Value":1.5}}})", "Game.Coins.Value"},
        {"number beyond int32", R"({"Game":{"Coins":{"Value":2147483648}}})", "Game.Coins.Value"},
        {"number below int32", R"({"Game":{"Coins":{"Value":-2147483649}}})", "Game.Coins.Value"},
        {"number beyond 64 bits", R"({"Game":{"Coins":{"Value":18446744073709551615}}})", "Game.Coins.Value"},
        {"huge float", R"({"Game":{"Level":{"Value":1e300}}})", "Game.Level.Value"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::Log::ClearEntries();
        GameRuntime& run = StartWithDocument(c.text);

        // Comparing the whole tree shows that nothing is kept from a document that fails halfway.
        // In the case with a good leaf first, the 5 coins already read must give way to the
        // default 100.
        EXPECT_EQ(SaveLoadSerializer::Serialize(*SLS::Data()), DefaultDocument);
        const std::string key = run.Saves().LastBackupKey();
        EXPECT_EQ(key.rfind(SaveLoadSystem::BackupKeyPrefix, 0), 0u) << key;
        // The original text is kept unchanged under a key of its own, so the player's data can
        // still be recovered.
        EXPECT_EQ(run.Store().GetString(key, ""), c.text);

        EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Warning), 1);
        const Engine::LogEntry* warning = FirstWarning();
        ASSERT_NE(warning, nullptr);
        // The key has to appear in the message, since it is the only pointer from the log to the
        // backup.
        EXPECT_NE(warning->Message.find(key), std::string::npos) << warning->Message;
        EXPECT_NE(warning->Message.find(c.named), std::string::npos) << warning->Message;

        // The first write replaces the broken text; the backup stays.
        StepToFirstWrite(run);
        EXPECT_EQ(run.StoredDocument(), DefaultDocument);
        EXPECT_EQ(run.Store().GetString(key, ""), c.text);
    }
}

TEST_F(SaveSystemTest, ValuesTheGameCannotHoldAreBroughtIntoRangeAndTheOriginalIsKept)
{
    auto withLeaf = [](const std::string& path, const nlohmann::json& value)
    {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(DefaultDocument);
        document[nlohmann::ordered_json::json_pointer(path)] = value;
        return document.dump();
    };
    nlohmann::ordered_json manyMachines = nlohmann::ordered_json::parse(DefaultDocument);
    for (int i = 0; i < 200000; ++i)
        manyMachines["UpgradeData"]["ExtractorsData"]["Extractors"].push_back({{"Capacity", {{"Value", 1}}}, {"Income", {{"Value", 2}}}});
    struct Case
    {
        const char* name;
        std::string text;
        const char* field;  // the warning names it
        std::function<void(const SaveLoadData&)> check;
    };
    const Case cases[] = {
        {"negative coins", withLeaf("/Game/Coins/Value", -50), "Game.Coins",
         [](const SaveLoadData& d) { EXPECT_EQ(d.Game.Coins.Value(), 0); }},
        {"level 0", withLeaf("/Game/Level/Value", 0), "Game.Level", [](const SaveLoadData& d) { EXPECT_EQ(d.Game.Level.Value(), 1); }},
        {"negative remaining price", withLeaf("/UpgradeData/CurrentHunterPrice/Value", -7), "CurrentHunterPrice",
         [](const SaveLoadData& d) { EXPECT_EQ(d.UpgradeData.CurrentHunterPrice.Value(), 0); }},
        {"two sellers hired", withLeaf("/UpgradeData/UnlockeSalers/Value", 2), "UnlockeSalers",
         [](const SaveLoadData& d) { EXPECT_EQ(d.UpgradeData.UnlockeSalers.Value(), 1); }},
        {"player speed level 1e9", withLeaf("/UpgradeData/PlayerData/PlayerSpeedLvl/Value", 1000000000), "PlayerSpeedLvl",
         [](const SaveLoadData& d) { EXPECT_EQ(d.UpgradeData.PlayerData.PlayerSpeedLvl.Value(), 10000); }},
        {"negative net ammo level", withLeaf("/UpgradeData/NetData/Ammo/Value", -3), "NetData.Ammo",
         [](const SaveLoadData& d) { EXPECT_EQ(d.UpgradeData.NetData.Ammo.Value(), 0); }},
        {"200,000 machines", manyMachines.dump(), "Extractors",
         [](const SaveLoadData& d)
         {
             ASSERT_EQ(d.UpgradeData.ExtractorsData.Extractors.size(), 4u);
             EXPECT_EQ(d.UpgradeData.ExtractorsData.Extractors[3]->Income.Value(), 2) << "the kept ones are the first, as read";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::Log::ClearEntries();
        GameRuntime& run = StartWithDocument(c.text);
        c.check(*SLS::Data());
        const std::string key = run.Saves().LastBackupKey();
        ASSERT_FALSE(key.empty()) << "the original document is kept";
        EXPECT_EQ(run.Store().GetString(key, ""), c.text);
        EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Warning), 1);
        const Engine::LogEntry* warning = FirstWarning();
        ASSERT_NE(warning, nullptr);
        EXPECT_NE(warning->Message.find(c.field), std::string::npos) << warning->Message;
        EXPECT_NE(warning->Message.find(key), std::string::npos) << warning->Message;
        // Everything else of the document is kept as it was read.
        EXPECT_EQ(SLS::Data()->Settings.SoundEnabled.Value(), true);
    }
}

TEST_F(SaveSystemTest, BackupNeverOverwritesAnOlderBackup)
{
    GameRuntime& run = NewGame();
    // Backup keys carry the time in seconds, so the test has to take the keys the load is about to
    // want.
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Older backups at every second the load could stamp, and one already suffixed.
    std::vector<std::string> older;
    // With now at 1000 this takes 999 to 1003, and 1000.1 is added below. A load in second 1000
    // then finds both its plain key and the first suffix in use. The extra seconds allow for time
    // passing before Start reads the clock.
    for (auto second = now - 1; second <= now + 3; ++second)
        older.push_back(SaveLoadSystem::BackupKeyPrefix + std::to_string(second));
    older.push_back(SaveLoadSystem::BackupKeyPrefix + std::to_string(now) + ".1");
    // Each value contains its own key, so an overwritten or swapped backup would show.
    for (const auto& key : older)
        run.Store().SetString(key, "older " + key);
    run.Store().SetString(SaveLoadSystem::DataKey, "junk");
    ASSERT_TRUE(run.Start()) << run.Error();

    for (const auto& key : older)
        EXPECT_EQ(run.Store().GetString(key, ""), "older " + key);
    const std::string key = run.Saves().LastBackupKey();
    // The new backup must use a key outside the list, and the next check shows that the broken
    // text was really stored there.
    EXPECT_EQ(std::find(older.begin(), older.end(), key), older.end()) << key;
    EXPECT_EQ(run.Store().GetString(key, ""), "junk");
}

TEST_F(SaveSystemTest, ReadableDocumentRoundTripsExactly)
{
    GameRuntime& run = StartWithDocument(CustomDocument);
    // Comparing the live data first tests the reading alone. The store already holds this same
    // text, so the check after StepToFirstWrite counts only because that helper waits for a real
    // write.
    EXPECT_EQ(SaveLoadSerializer::Serialize(*SLS::Data()), CustomDocument);
    EXPECT_TRUE(run.Saves().LastBackupKey().empty());
    StepToFirstWrite(run);
    EXPECT_EQ(run.StoredDocument(), CustomDocument);
}

TEST_F(SaveSystemTest, PendingChangeIsWrittenWhenTheSystemIsDisabled)
{
    GameRuntime& run = NewGame();
    ASSERT_TRUE(run.Start()) << run.Error();
    SettleSaves(run);
    StoredValue<int>& coins = SLS::Data()->Game.Coins;
    // The first change is written at once and opens the quiet period, so the second one is held.
    // This leaves 150 in the store and 250 pending.
    coins.SetValue(150);
    coins.SetValue(250);
    ASSERT_TRUE(run.Saves().NeedSave());
    ASSERT_EQ(StoredCoins(run), 150);

    Engine::GameObject& holder = run.Saves().GetGameObject();
    // No frame runs between switching the object off and the check, so the pending value must be
    // written during the call itself.
    holder.SetActive(false);
    EXPECT_EQ(StoredCoins(run), 250);
    EXPECT_FALSE(run.Saves().NeedSave());

    // Back on, the stopped quiet period does not hold later changes forever.
    holder.SetActive(true);
    // Written at once, which shows that the quiet period cut short by the switch-off is over. This
    // write opens a new one, so 310 has to wait; 120 frames are two of its one-second lengths.
    coins.SetValue(300);
    EXPECT_EQ(StoredCoins(run), 300);
    coins.SetValue(310);
    EXPECT_GT(run.StepUntil([&] { return StoredCoins(run) == 310; }, 120), 0);
}

TEST_F(SaveSystemTest, PendingChangeAtShutdownReachesTheNextRun)
{
    // Both runs use this folder, so the store outlives the first run; with an empty folder name it
    // would stay in memory only.
    TempFolder data;
    {
        // The inner block ends the use of this reference, because the next NewGame destroys the
        // run it points to.
        GameRuntime& first = NewGame(GameRuntime::RealAssets(), data.Path());
        ASSERT_TRUE(first.Start()) << first.Error();
        SettleSaves(first);
        SLS::Data()->Game.Coins.SetValue(150);
        // Held back by the quiet period that the 150 has just opened, so only Shutdown can bring
        // 250 to disk.
        SLS::Data()->Game.Coins.SetValue(250);
        first.Shutdown();
    }
    GameRuntime& second = NewGame(GameRuntime::RealAssets(), data.Path());
    ASSERT_TRUE(second.Start()) << second.Error();
    EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 250);
    EXPECT_TRUE(second.Saves().LastBackupKey().empty());
}

TEST_F(SaveSystemTest, ChangeBeforeTheSaveSystemExistsMeetsTheMissingSingletonError)
{
    // No run is created here, so there is no save system to ask for a save. The change must still
    // take effect and reach its listener, and the failed request is logged exactly once.
    GameData data;
    int seen = 0;
    data.Coins.OnValueChanged.Subscribe([&](int value) { seen = value; });
    data.Coins.SetValue(5);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(Engine::Log::CountContaining("SaveLoadSystem is missing"), 1);
}
