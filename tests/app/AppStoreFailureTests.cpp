#include "tests/app/AppTest.h"

#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/mount.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

// A store that cannot be reached is not a damaged one: it is kept exactly as it is, and play
// never waits for it.
namespace
{
    namespace fs = std::filesystem;

    class AppStoreFailureTest : public AppTest
    {
    };

    std::string SaveWithCoins(int coins)
    {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(AppTest::DefaultSave);
        document["Game"]["Coins"]["Value"] = coins;
        return document.dump();
    }

    bool NothingKeptAside(const fs::path& dir)
    {
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find("unreadable") != std::string::npos)
                return false;
        return true;
    }

    int Count(const std::string& text, const std::string& part)
    {
        int found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++found;
        return found;
    }

    // Another process's connection to the store, holding a lock for as long as it lives.
    class LockHolder
    {
    public:
        LockHolder(const fs::path& store, const char* sql)
        {
            if (sqlite3_open((store).c_str(), &db) != SQLITE_OK)
                ADD_FAILURE() << "cannot open " << store;
            char* message = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
                ADD_FAILURE() << sql << ": " << (message ? message : "?");
            sqlite3_free(message);
        }
        ~LockHolder() { Release(); }
        void Release()
        {
            if (db == nullptr)
                return;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            db = nullptr;
        }

    private:
        sqlite3* db = nullptr;
    };

    // A small disk of its own (a tmpfs), so it can be filled; none where mounting is not allowed.
    class SmallDisk
    {
    public:
        explicit SmallDisk(const fs::path& at) : path(at)
        {
            fs::create_directories(at);
            mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=2m") == 0;
        }
        ~SmallDisk()
        {
            if (mounted)
                umount2(path.c_str(), MNT_DETACH);
        }
        bool Mounted() const { return mounted; }
        // Writes a filler file until the disk has no room left.
        void Fill()
        {
            std::ofstream filler(path / "filler", std::ios::binary);
            std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush())
            {
            }
        }
        void Free() { fs::remove(path / "filler"); }

    private:
        fs::path path;
        bool mounted = false;
    };
}

TEST_F(AppStoreFailureTest, AStoreThatCannotBeReachedAtLaunchIsKeptAsItIsAndTheGameExitsWithOne)
{
    struct Case
    {
        const char* what;
        bool needsOwnDisk;
        // Breaks the reach of dir/save.db; returns what undoes it (run after the game).
        std::function<std::function<void()>(const fs::path& dir, SmallDisk* disk)> apply;
        const char* said;  // in the message
    };
    const Case cases[] = {
        {"an exclusive lock held by another process", false,
         [](const fs::path& dir, SmallDisk*)
         {
             auto holder = std::make_shared<LockHolder>(dir / "save.db", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;");
             return [holder] { holder->Release(); };
         },
         "locked"},
        {"a journal that cannot be opened", false,
         [](const fs::path& dir, SmallDisk*)
         {
             fs::create_directories(dir / "save.db-wal");
             return [dir] { fs::remove(dir / "save.db-wal"); };
         },
         "save store"},
        {"a full disk", true,
         [](const fs::path&, SmallDisk* disk)
         {
             disk->Fill();
             return [disk] { disk->Free(); };
         },
         "save store"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        fs::path dir = Root() / ("case" + std::to_string(i));
        std::unique_ptr<SmallDisk> disk;
        if (c.needsOwnDisk)
        {
            disk = std::make_unique<SmallDisk>(dir);
            if (!disk->Mounted())
            {
                std::printf("skipped \"%s\": this machine does not let the test mount a small disk\n", c.what);
                continue;
            }
        }
        SetStoreString(dir, "Data", SaveWithCoins(4321));
        const std::string before = ReadText(dir / "save.db");
        std::function<void()> undo = c.apply(dir, disk.get());

        AppResult result = RunHeadless({"--frames", "30"}, dir);
        EXPECT_EQ(result.ExitCode, 1) << result.Describe();
        EXPECT_NE(result.Err.find(c.said), std::string::npos) << result.Describe();
        EXPECT_NE(result.Err.find("kept unchanged"), std::string::npos) << result.Describe();
        EXPECT_TRUE(ReadText(dir / "save.db") == before) << "the store file changed";
        EXPECT_TRUE(NothingKeptAside(dir)) << "a healthy store was set aside";

        // Once the store can be reached again the same save plays on.
        undo();
        AppResult next = RunHeadless({"--frames", "30"}, dir);
        EXPECT_EQ(next.ExitCode, 0) << next.Describe();
        nlohmann::json saved = nlohmann::json::parse(StoreString(dir, "Data").value_or(""), nullptr, false);
        EXPECT_EQ(saved["Game"]["Coins"]["Value"], 4321);
    }
}

TEST_F(AppStoreFailureTest, AWriteLockHeldByAnotherProcessNeverStallsPlayAndTheSaveCatchesUp)
{
    // Half a game minute of play; play time alone is committed every game second. The report's
    // wall time covers the frames only, not opening the store or the last save at exit.
    auto playWallSeconds = [&](const fs::path& dir, const std::string& name)
    {
        fs::path report = Root() / (name + ".jsonl");
        AppResult result = RunHeadless({"--autoplay", "--minutes", "0.5", "--seed", "3", "--report", report.string()}, dir);
        EXPECT_EQ(result.ExitCode, 0) << result.Describe();
        std::istringstream lines(ReadText(report));
        double wall = -1.0;
        for (std::string line; std::getline(lines, line);)
            if (nlohmann::json entry = nlohmann::json::parse(line, nullptr, false); entry.value("type", "") == "summary")
                wall = entry.value("wallSeconds", -1.0);
        return std::make_pair(wall, result);
    };
    SetStoreString(DataDir(), "Data", SaveWithCoins(777));
    const double freeWall = playWallSeconds(DataDir(), "free").first;
    ASSERT_GT(freeWall, 0.0);

    fs::path dir = Root() / "locked";
    SetStoreString(dir, "Data", SaveWithCoins(777));
    const std::string before = ReadText(dir / "save.db");
    {
        LockHolder writer(dir / "save.db", "BEGIN IMMEDIATE;");
        auto [lockedWall, locked] = playWallSeconds(dir, "locked");
        // Each blocked commit used to hold its frame for two seconds.
        EXPECT_GT(lockedWall, 0.0);
        EXPECT_LT(lockedWall, freeWall * 1.5 + 0.5) << locked.Describe();
        EXPECT_GE(Count(locked.Err, "Saving the store failed"), 1) << locked.Describe();
        EXPECT_LE(Count(locked.Err, "Saving the store"), 3) << "the log is flooded\n" << locked.Describe();
        EXPECT_TRUE(ReadText(dir / "save.db") == before) << "the last good save changed";
    }

    // The lock goes while the game plays: the commits it could not make arrive.
    auto holder = std::make_unique<LockHolder>(dir / "save.db", "BEGIN IMMEDIATE;");
    AppProcess process({"--headless", "--frames", "100000000", "--data-dir", dir.string()}, Environment());
    std::string error;
    ASSERT_TRUE(process.Start(&error)) << error;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    holder.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    process.Signal(SIGTERM);
    AppResult result = process.Wait();
    EXPECT_EQ(result.ExitCode, 0) << result.Describe();
    EXPECT_NE(result.Err.find("Saving works again"), std::string::npos) << result.Describe();
    Engine::KeyValueStore store;
    ASSERT_TRUE(store.Open((dir / "save.db").string(), &error)) << error;
    EXPECT_GT(store.GetInt("Playtime", 0), 0) << "play time never reached the store";
}

TEST_F(AppStoreFailureTest, ADiskThatFillsDuringPlayIsSaidOnceKeepsTheLastSaveAndSavingResumesWithSpace)
{
    fs::path dir = Root() / "disk";
    SmallDisk disk(dir);
    if (!disk.Mounted())
        GTEST_SKIP() << "this machine does not let the test mount a small disk";
    SetStoreString(dir, "Data", SaveWithCoins(555));
    AppProcess process({"--headless", "--frames", "100000000", "--data-dir", dir.string()}, Environment());
    std::string error;
    ASSERT_TRUE(process.Start(&error)) << error;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadText(dir / "analytics.jsonl").find("LevelStart") == std::string::npos)
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the level never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    disk.Fill();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // many commits tried meanwhile
    {
        Engine::KeyValueStore reader;
        ASSERT_TRUE(reader.Open((dir / "save.db").string(), &error)) << error;
        nlohmann::json saved = nlohmann::json::parse(reader.GetString("Data").value_or(""), nullptr, false);
        EXPECT_EQ(saved["Game"]["Coins"]["Value"], 555) << "the last good save is intact";
    }
    disk.Free();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    process.Signal(SIGTERM);
    AppResult result = process.Wait();
    EXPECT_EQ(result.ExitCode, 0) << result.Describe();
    EXPECT_EQ(Count(result.Err, "Saving the store failed"), 1) << result.Describe();
    EXPECT_LE(Count(result.Err, "Saving the store still fails"), 1) << "the log is flooded\n" << result.Describe();
    EXPECT_NE(result.Err.find("Saving works again"), std::string::npos) << result.Describe();
    EXPECT_TRUE(NothingKeptAside(dir));
}
