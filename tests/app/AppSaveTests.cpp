/*
 * Runs the game executable over throwaway data folders and checks what its save store holds after
 * normal runs, damaged data, SIGKILL and SIGTERM. Typically a test plants a value or a whole file
 * as save.db, lets a game process run over it, and reopens the store once that process has ended.
 * Stored text, warnings on the error stream and state dumps are then compared with what was
 * planted. The kill test also polls the store while the game is still writing, because it has to
 * time its signal.
 */
#include "tests/app/AppTest.h"

#include "engine/storage/KeyValueStore.h"

#include <chrono>
#include <csignal>
#include <random>
#include <regex>
#include <thread>

namespace
{
    class AppSaveTest : public AppTest
    {
    };

    // The ordered JSON type keeps the keys in the order of DefaultSave, so the result differs from
    // it only in the coin number. Tests can therefore compare stored text exactly instead of field
    // by field.
    std::string DefaultSaveWithCoins(int coins)
    {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(AppTest::DefaultSave);
        document["Game"]["Coins"]["Value"] = coins;
        return document.dump();
    }

    // The backup key a run reported in its warning; empty when there is none.
    std::string ReportedBackupKey(const std::string& log)
    {
        std::smatch match;
        // The optional last group is greedy, so a key such as Data.Unreadable.17.1 is returned
        // whole and not cut to Data.Unreadable.17. A full stop that merely ends the sentence is
        // left out, because a digit must follow it. Being static, the pattern is compiled once.
        static const std::regex key(R"(Data\.Unreadable\.[0-9]+(\.[0-9]+)?)");
        return std::regex_search(log, match, key) ? match.str() : std::string();
    }

    // SQLite can leave -wal and -shm companions beside a database. They are skipped so that one
    // store set aside counts as one entry. The folder must exist, since directory_iterator throws
    // otherwise.
    std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& dataDir)
    {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        {
            std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can only match at the start of the name, which
            // makes this a prefix test.
            if (name.rfind("save.db.unreadable-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                kept.push_back(entry.path());
        }
        return kept;
    }

    // The standard fixes the output of mt19937 for a given seed, so the same count and seed give
    // the same bytes on every run. Each byte is the low eight bits of one draw.
    std::string RandomBytes(size_t count, unsigned seed)
    {
        std::mt19937 random(seed);
        std::string bytes(count, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() & 0xff);
        return bytes;
    }

    // Polls until the file exists and holds the text (any text when empty).
    bool WaitForFile(const std::filesystem::path& file, std::chrono::seconds limit, const std::string& text = "")
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        // Existence is tested first, so the text is only read from a file that is there. The whole
        // file is read again on each poll, which finds text appended since the last one.
        while (!std::filesystem::exists(file) || (!text.empty() && AppTest::ReadText(file).find(text) == std::string::npos))
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
}

TEST_F(AppSaveTest, FirstRunStoresTheDefaultDocument)
{
    AppResult result = RunHeadless({"--frames", "300"});
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    // Comparing optionals makes a missing key an ordinary mismatch, with no dereference of an
    // empty value.
    EXPECT_EQ(StoreString("Data"), std::optional<std::string>(DefaultSave));
}

TEST_F(AppSaveTest, EditedSaveIsReadBackOnTheNextRun)
{
    AppResult first = RunHeadless({"--frames", "300"});
    ASSERT_EQ(first.ExitCode, 0) << first.Describe();
    std::optional<std::string> stored = StoreString("Data");
    ASSERT_TRUE(stored);
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(*stored);
    document["Game"]["Coins"]["Value"] = 250;
    // The first process has already exited here, so it cannot write over the edited document.
    SetStoreString(DataDir(), "Data", document.dump());

    std::filesystem::path dump = Root() / "dump.json";
    AppResult second = RunHeadless({"--frames", "300", "--dump-state", dump.string()});
    ASSERT_EQ(second.ExitCode, 0) << second.Describe();
    nlohmann::ordered_json state = ReadJson(dump);
    // If the dump was missing, the state is null. Indexing a non-const null value creates nested
    // nulls, so this comparison fails without throwing.
    EXPECT_EQ(state["save"]["Game"]["Coins"]["Value"], 250);
    EXPECT_NE(second.Out.find("250 coins"), std::string::npos) << second.Describe();

    stored = StoreString("Data");
    ASSERT_TRUE(stored);
    nlohmann::ordered_json after = nlohmann::ordered_json::parse(*stored, nullptr, false);
    EXPECT_EQ(after["Game"]["Coins"]["Value"], 250) << *stored;
    // The level was not edited, so it must still have its starting value: changing one field may
    // not disturb the others.
    EXPECT_EQ(after["Game"]["Level"]["Value"], 1) << *stored;
}

TEST_F(AppSaveTest, UnreadableDataIsKeptUnderABackupKeyAndPlayStartsOver)
{
    // Each text breaks at a different depth: the first is not JSON, the second is JSON but not an
    // object, and the third has the right path with a string where a number belongs.
    const std::vector<std::string> unreadable = {
        "{not json",
        "[1, 2, 3]",
        R"({"Game":{"Coins":{"Value":"lots"}}})",
    };
    for (size_t i = 0; i < unreadable.size(); ++i)
    {
        SCOPED_TRACE("stored text: " + unreadable[i]);
        // A folder per case keeps the backup of one text from being found while checking the next.
        std::filesystem::path dir = Root() / ("case" + std::to_string(i));
        SetStoreString(dir, "Data", unreadable[i]);

        // Long enough for the level to load and set its first prices.
        AppResult result = RunHeadless({"--frames", "300"}, dir);
        ASSERT_EQ(result.ExitCode, 0) << result.Describe();
        std::string backup = ReportedBackupKey(result.Err);
        ASSERT_FALSE(backup.empty()) << "no warning names the backup key\n" << result.Describe();
        EXPECT_NE(result.Err.find("[warning]"), std::string::npos) << result.Describe();
        // The backup must be the planted text itself, character for character, not a repaired or
        // reformatted copy.
        EXPECT_EQ(StoreString(dir, backup), std::optional<std::string>(unreadable[i]));
        EXPECT_EQ(StoreString(dir, "Data"), std::optional<std::string>(DefaultSave));
    }
}

TEST_F(AppSaveTest, ASecondUnreadableDocumentGetsItsOwnBackup)
{
    // Two runs usually fall in the same second: the time stamp alone would collide.
    SetStoreString(DataDir(), "Data", "{first");
    AppResult first = RunHeadless({"--frames", "5"});
    ASSERT_EQ(first.ExitCode, 0) << first.Describe();
    SetStoreString(DataDir(), "Data", "{second");
    AppResult second = RunHeadless({"--frames", "5"});
    ASSERT_EQ(second.ExitCode, 0) << second.Describe();

    // If the second key is the first one plus a numeric suffix, the pattern has to take in that
    // suffix, or both would read back as the same key.
    std::string firstKey = ReportedBackupKey(first.Err);
    std::string secondKey = ReportedBackupKey(second.Err);
    ASSERT_FALSE(firstKey.empty()) << first.Describe();
    ASSERT_FALSE(secondKey.empty()) << second.Describe();
    EXPECT_NE(firstKey, secondKey);
    EXPECT_EQ(StoreString(firstKey), std::optional<std::string>("{first"));
    EXPECT_EQ(StoreString(secondKey), std::optional<std::string>("{second"));
}

TEST_F(AppSaveTest, AStoreFileThatIsNotADatabaseIsKeptAsideByteForByte)
{
    // Both files are 4096 bytes long. The second starts with the 16-byte SQLite signature, whose
    // closing zero byte needs the explicit length, followed by 4080 random bytes, so a check of
    // the signature alone would accept it.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"random bytes", RandomBytes(4096, 7)},
        {"a database header over garbage", std::string("SQLite format 3\0", 16) + RandomBytes(4080, 11)},
    };
    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(files[i].first);
        std::filesystem::path dir = Root() / ("case" + std::to_string(i));
        WriteText(dir / "save.db", files[i].second);

        AppResult result = RunHeadless({"--frames", "300"}, dir);
        ASSERT_EQ(result.ExitCode, 0) << result.Describe();
        std::vector<std::filesystem::path> kept = KeptAside(dir);
        // This has to be fatal, because the lines below index the first entry.
        ASSERT_EQ(kept.size(), 1u) << result.Describe();
        // A plain truth test keeps a failure from printing thousands of binary bytes, as EXPECT_EQ
        // would.
        EXPECT_TRUE(ReadText(kept[0]) == files[i].second) << kept[0] << " differs from the unreadable file";
        EXPECT_NE(result.Err.find(kept[0].filename().string()), std::string::npos) << result.Describe();
        EXPECT_EQ(StoreString(dir, "Data"), std::optional<std::string>(DefaultSave));
    }
}

TEST_F(AppSaveTest, KillDuringPlayLeavesACompleteSave)
{
    // 777 differs from the 100 coins of a new game, so a save that was silently reset would be
    // noticed.
    const std::string known = DefaultSaveWithCoins(777);
    // The seed is fresh on each run and goes into the failure trace, so the delays of a failed run
    // can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("delay seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 60);
    int roundsKilledWhileSaving = 0;
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::path dir = Root() / ("round" + std::to_string(round));
        SetStoreString(dir, "Data", known);

        // The process is driven directly because RunHeadless returns only after the game has
        // ended. The huge frame count leaves it to the signal to end the run.
        AppProcess process({"--headless", "--frames", "100000000", "--data-dir", dir.string()}, Environment());
        std::string error;
        ASSERT_TRUE(process.Start(&error)) << error;
        // The level has started once the analytics log says so; from then on play time is
        // committed every game second (about every 60 frames) for the first ten minutes.
        ASSERT_TRUE(WaitForFile(dir / "analytics.jsonl", std::chrono::seconds(30), "LevelStart"));
        // Wait for the first play-time commit, so the kill lands while the game keeps saving,
        // however slow the machine is today.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;)
        {
            // A new reader is opened on each poll and closed at the end of the pass. A failed open
            // only means "not yet", so its reason is not asked for.
            Engine::KeyValueStore reader;
            if (reader.Open((dir / "save.db").string(), nullptr) && reader.GetInt("Playtime", 0) > 0)
                break;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the game never committed its play time";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The delay of 0 to 60 ms varies the point in the save cycle at which the kill lands.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        // SIGKILL cannot be caught, so the game gets no chance to flush or close anything. What is
        // read next is what had already reached the store.
        process.Signal(SIGKILL);
        AppResult killed = process.Wait();
        ASSERT_EQ(killed.TermSignal, SIGKILL) << killed.Describe();

        {
            // The inner scope closes this store before the next game process opens the same
            // folder.
            Engine::KeyValueStore store;
            ASSERT_TRUE(store.Open((dir / "save.db").string(), &error)) << error;
            std::optional<std::string> data = store.GetString("Data");
            ASSERT_TRUE(data) << "\"Data\" is gone";
            // With exceptions off, broken text gives a discarded value, which the object check
            // below reports together with the text.
            nlohmann::json document = nlohmann::json::parse(*data, nullptr, false);
            ASSERT_TRUE(document.is_object()) << *data;
            for (const char* section : {"Game", "Settings", "UpgradeData"})
                EXPECT_TRUE(document.contains(section)) << *data;
            EXPECT_EQ(document["Game"]["Coins"]["Value"], 777) << *data;
            // Proof the kill landed while the game was committing.
            if (store.GetInt("Playtime", 0) > 0)
                ++roundsKilledWhileSaving;
        }

        // A later run must accept the store as it was left: exit normally and set nothing aside.
        AppResult next = RunHeadless({"--frames", "10"}, dir);
        EXPECT_EQ(next.ExitCode, 0) << next.Describe();
        EXPECT_TRUE(KeptAside(dir).empty()) << "the store was judged unreadable after the kill";
    }
    // The count goes into the test report, so a drop in useful rounds can be seen even while the
    // test passes.
    RecordProperty("RoundsKilledWhileSaving", roundsKilledWhileSaving);
    EXPECT_GT(roundsKilledWhileSaving, 0) << "no round was killed after the game had started saving";
}

TEST_F(AppSaveTest, TerminateSignalEndsTheRunCleanly)
{
    SetStoreString(DataDir(), "Data", DefaultSaveWithCoins(321));
    std::filesystem::path dump = Root() / "dump.json";
    AppProcess process({"--headless", "--frames", "100000000", "--data-dir", DataDir().string(), "--dump-state", dump.string()},
                       Environment());
    std::string error;
    ASSERT_TRUE(process.Start(&error)) << error;
    // The log file is opened after the signal handlers are in place.
    ASSERT_TRUE(WaitForFile(DataDir() / "brainsqueeze.log", std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    process.Signal(SIGTERM);
    AppResult result = process.Wait();
    // Exit code 0 shows that the game handled the signal and returned by itself; the default
    // action would have ended it by SIGTERM.
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    EXPECT_NE(result.Out.find("Ran "), std::string::npos) << result.Describe();
    // The dump must be written even though the frame limit was never reached.
    nlohmann::ordered_json state = ReadJson(dump);
    EXPECT_EQ(state["save"]["Game"]["Coins"]["Value"], 321);
    EXPECT_EQ(StoreString("Data"), std::optional<std::string>(DefaultSaveWithCoins(321)));
}
