#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Engine::KeyValueStore;

namespace
{

    // Binary mode and stream iterators keep nul bytes, line endings and whitespace, so two
    // snapshots of a database file can be compared byte for byte.
    std::string ReadBytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Truncates first, so a shorter case leaves no tail of the previous one. The stream closes on
    // return, before a store opens the file.
    void WriteBytes(const fs::path& file, const std::string& bytes)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The same seed gives the same bytes in each run, so a failure can be repeated, and a second
    // call can rebuild an expected value. The low eight bits of each draw are kept, so nul and
    // bytes that are not valid UTF-8 can occur.
    std::string RandomBytes(size_t count, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::string bytes(count, '\0');
        for (char& c : bytes)
        {
            c = static_cast<char>(rng() & 0xff);
        }
        return bytes;
    }

    // A second connection straight to the file, to see what is really on disk.
    class RawDb
    {
    public:
        // Creates the file if it is absent by default. Pass SQLITE_OPEN_READONLY where the
        // observer must neither create nor change it. A failed open is recorded as a test failure
        // but does not stop the test.
        explicit RawDb(const fs::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
        {
            if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK)
            {
                ADD_FAILURE() << "raw open failed: " << sqlite3_errmsg(db);
            }
            // Wait up to 200 ms for a lock held by another connection before a statement fails as
            // busy.
            sqlite3_busy_timeout(db, 200);
        }
        ~RawDb() { sqlite3_close_v2(db); }
        // The object owns its connection; a copy would close the same handle twice.
        RawDb(const RawDb&) = delete;
        RawDb& operator=(const RawDb&) = delete;

        // Runs several statements separated by semicolons, stopping at the first that fails. The
        // connection stays open between calls, so a BEGIN here holds its lock until a later call
        // ends the transaction.
        bool Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

        // First column of the first row as text; none on error or no row.
        std::optional<std::string> Query(const std::string& sql)
        {
            sqlite3_stmt* stmt = nullptr;
            std::optional<std::string> result;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            {
                // The text is fetched before its length: the fetch converts a number to text, and
                // the byte count then describes that converted form. An integer 9 comes back as
                // "9".
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                // The explicit length keeps embedded nuls. An SQL NULL becomes an empty string,
                // which stays distinct from nullopt, the result for no row or an error.
                result = text ? std::string(text, sqlite3_column_bytes(stmt, 0)) : std::string();
            }
            // Finalizing ends the read as well, so the connection holds no lock between queries.
            // It does nothing for the null statement left by a failed prepare.
            sqlite3_finalize(stmt);
            return result;
        }

    private:
        sqlite3* db = nullptr;
    };

    // Forked child that is SIGKILLed on scope exit if the test bails out early.
    class Child
    {
    public:
        // The body runs in the forked copy only, while the parent returns from the constructor at
        // once with the child's pid. If fork fails, pid is -1 and Started() reports false.
        explicit Child(const std::function<void()>& body)
        {
            pid = fork();
            if (pid == 0)
            {
                body();
                // _exit skips exit handlers and static destructors, so the child never goes on to
                // run the rest of the test program or flush its copied output buffers.
                _exit(0);
            }
        }
        ~Child() { Kill(); }
        Child(const Child&) = delete;
        Child& operator=(const Child&) = delete;

        // Polls without blocking. With WNOHANG, waitpid gives 0 while the child lives; another
        // result means it has ended or cannot be waited for, and the pid is dropped.
        bool Running()
        {
            if (pid > 0 && waitpid(pid, &status, WNOHANG) != 0)
            {
                pid = -1;  // reaped: never signal a pid that may have been reused
            }
            return pid > 0;
        }

        // True when the child died from our SIGKILL rather than exiting on its own.
        bool Kill()
        {
            if (pid <= 0)
            {
                return false;  // kill(-1) would signal every process we may touch
            }
            kill(pid, SIGKILL);
            // Blocks until the child is gone, so by the time Kill() returns its file locks are
            // released and no zombie is left. If the child had already exited by itself, the
            // status says so and the result is false.
            waitpid(pid, &status, 0);
            pid = -1;
            return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }

        // This is the raw wait status, not the exit code: on Linux a child that called _exit(3)
        // shows up as 768, which is 3 shifted left by eight bits. It is meaningful once the child
        // has been reaped.
        int Status() const { return status; }
        bool Started() const { return pid > 0; }

    private:
        pid_t pid = -1;
        int status = 0;
    };

    // Each test gets a fresh folder, so database files and their WAL companions cannot leak from
    // one test to the next. Stores local to a test body are destroyed before TearDown removes the
    // folder.
    class KeyValueStoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A writable array is needed because mkdtemp replaces the X characters in place; the
            // array then holds the name of the folder it created.
            char pattern[] = "/tmp/brainsqueeze-storage-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            dir = pattern;
            // Only the path is set here. The file does not exist until a test writes it or opens a
            // database on it.
            file = dir / "save.db";
        }
        void TearDown() override
        {
            // The error_code overload keeps a failed cleanup from throwing out of TearDown.
            std::error_code ec;
            fs::remove_all(dir, ec);
        }

        fs::path dir;
        fs::path file;
    };

    struct StringCase
    {
        // Shown through SCOPED_TRACE, because the keys themselves can be unprintable or thousands
        // of bytes long.
        const char* name;
        std::string key;
        std::string value;
    };

    // Keys and values that break careless SQL quoting, nul-terminated handling or text validation.
    // Strings with embedded nuls are built with an explicit length, since the plain constructor
    // would stop at the first nul. The keys "a\0b" and "a" are both present so that cutting the
    // first short would collide with the second.
    std::vector<StringCase> TrickyStrings()
    {
        return {
            {"plain", "player.name", "Ada"},
            {"empty key", "", "value of the empty key"},
            {"empty value", "empty", ""},
            {"single quotes", "it's", "'); DROP TABLE kv; --"},
            {"double quotes", "\"quoted\"", "say \"hi\""},
            {"injection key", "x'; DELETE FROM kv; --", "harmless"},
            {"unicode", "ключ 🎮 鍵", "значение ✓ 値"},
            {"embedded nul", std::string("a\0b", 3), std::string("v\0w\0", 4)},
            {"prefix of nul key", "a", "just a"},
            {"invalid utf-8", "\xff\xfe", "\xc3\x28\x80"},
            {"newlines", "line\nbreak", "multi\nline\r\nvalue\t"},
            {"long key", std::string(10000, 'k'), "long key value"},
            {"1 MB value", "blob", RandomBytes(1 << 20, 7)},
        };
    }

    // Builds a document that depends on seq alone, so a reader that knows the number can rebuild
    // the text and compare it whole. For seq 5, the entry with id 2 has stars (5 + 2) % 4 = 3 and
    // best 5 * 7 + 2 = 37. The number stands at both ends, and the sixty entries between them give
    // a torn write room to show.
    std::string MakeDocument(int seq)
    {
        std::string doc = "{\"seq\":";
        doc.append(std::to_string(seq)).append(",\"levels\":[");
        for (int i = 0; i < 60; ++i)
        {
            doc.append(i ? "," : "").append("{\"id\":").append(std::to_string(i));
            doc.append(",\"stars\":").append(std::to_string((seq + i) % 4));
            doc.append(",\"best\":").append(std::to_string(seq * 7 + i)).append("}");
        }
        doc.append("],\"end\":").append(std::to_string(seq)).append("}");
        return doc;
    }

    // Writes all the cases in one save and reads them through a new store, so each string has to
    // pass through SQLite in both directions.
    TEST_F(KeyValueStoreTest, TrickyStringsSurviveReopen)
    {
        const auto cases = TrickyStrings();
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            for (const auto& c : cases)
            {
                store.SetString(c.key, c.value);
            }
            ASSERT_TRUE(store.Save()) << store.LastError();
        }

        KeyValueStore store;
        std::string error;
        ASSERT_TRUE(store.Open(file, &error)) << error;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(store.GetString(c.key), c.value);
        }
        // Nothing extra (e.g. "a\0b" truncated onto "a") and nothing lost.
        EXPECT_EQ(store.Keys().size(), cases.size());
        // The count is taken from the table itself, so a row that the store hides or merges in
        // memory would still be noticed.
        EXPECT_EQ(RawDb(file).Query("SELECT count(*) FROM kv"), std::to_string(cases.size()));
    }

    // Covers the limits of int and a key that changes kind after it has already been saved, in
    // both directions.
    TEST_F(KeyValueStoreTest, IntsAndTypeChangesSurviveReopen)
    {
        const std::vector<std::pair<std::string, int>> ints = {
            {"min", INT_MIN}, {"minus one", -1}, {"zero", 0}, {"one", 1}, {"max", INT_MAX}};
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            for (const auto& [key, value] : ints)
            {
                store.SetInt(key, value);
            }
            store.SetString("was string", "text");
            store.SetInt("was int", 5);
            ASSERT_TRUE(store.Save());
            // Both keys already have rows from the first save, so the second save must replace the
            // kind along with the value.
            store.SetInt("was string", 12);
            store.SetString("was int", "5");
            ASSERT_TRUE(store.Save());
        }

        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        for (const auto& [key, value] : ints)
        {
            EXPECT_EQ(store.GetInt(key, 99), value) << key;
        }
        EXPECT_EQ(store.GetInt("was string", -1), 12);
        // The old text must not shine through once the key holds an int, and below, the string "5"
        // is not parsed as a number: GetInt gives its fallback.
        EXPECT_EQ(store.GetString("was string"), std::nullopt);
        EXPECT_EQ(store.GetString("was int"), "5");
        EXPECT_EQ(store.GetInt("was int", -1), -1);
    }

    // A getter answers only for the kind that was stored. The string "42" read as an int gives the
    // fallback 7, and the int 42 read as a string gives "fallback". Empty strings and zero count
    // as present values, not as missing ones.
    TEST_F(KeyValueStoreTest, MismatchedTypesReturnFallbacks)
    {
        struct Case
        {
            const char* name;
            std::function<void(KeyValueStore&)> store;
            std::optional<std::string> string;
            std::string stringOr;
            int intOr;
            bool has;
        };
        const std::vector<Case> cases = {
            {"absent", [](KeyValueStore&) {}, std::nullopt, "fallback", 7, false},
            {"numeric string", [](KeyValueStore& s) { s.SetString("k", "42"); }, "42", "42", 7, true},
            {"int", [](KeyValueStore& s) { s.SetInt("k", 42); }, std::nullopt, "fallback", 42, true},
            {"empty string", [](KeyValueStore& s) { s.SetString("k", ""); }, "", "", 7, true},
            {"int zero", [](KeyValueStore& s) { s.SetInt("k", 0); }, std::nullopt, "fallback", 0, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Each case starts without a database. The stores of the previous round are already
            // destroyed, so nothing still has the file open.
            fs::remove(file);
            {
                KeyValueStore store;
                ASSERT_TRUE(store.Open(file));
                c.store(store);
                // For the absent case nothing is pending, and Save must still report success.
                ASSERT_TRUE(store.Save());
            }
            // Checked after a reload so the kind column is what decides, not the cache.
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            EXPECT_EQ(store.HasKey("k"), c.has);
            EXPECT_EQ(store.GetString("k"), c.string);
            EXPECT_EQ(store.GetString("k", "fallback"), c.stringOr);
            EXPECT_EQ(store.GetInt("k", 7), c.intOr);
        }
    }

    TEST_F(KeyValueStoreTest, OnlyRealChangesArePending)
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("name", "Ada");
        store.SetInt("level", 3);
        ASSERT_TRUE(store.HasPendingChanges());
        ASSERT_TRUE(store.Save());

        struct Case
        {
            const char* name;
            std::function<void()> change;
            bool pending;
        };
        const std::vector<Case> cases = {
            {"same string", [&] { store.SetString("name", "Ada"); }, false},
            {"same int", [&] { store.SetInt("level", 3); }, false},
            {"delete absent key", [&] { store.DeleteKey("missing"); }, false},
            {"int with the string's text", [&] { store.SetString("level", "3"); }, true},
            {"string to int", [&] { store.SetInt("name", 0); }, true},
            {"new key", [&] { store.SetInt("fresh", 0); }, true},
            {"delete present key", [&] { store.DeleteKey("name"); }, true},
            {"assigned new key", [&] { store.AssignString("doc", std::string(200, 'a')); }, true},
            {"assigned same text", [&] { store.AssignString("doc", std::string(200, 'a')); }, false},
            {"assigned shorter text", [&] { store.AssignString("doc", "b"); }, true},
            {"assigned over an int", [&] { store.AssignString("fresh", "0"); }, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            c.change();
            EXPECT_EQ(store.HasPendingChanges(), c.pending);
            ASSERT_TRUE(store.Save());
            EXPECT_FALSE(store.HasPendingChanges());
        }
    }

    // A document rewritten in place over its old text must reach the file whole, not the old
    // text's length or bytes.
    TEST_F(KeyValueStoreTest, AssignedTextsSurviveReopen)
    {
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            store.AssignString("doc", std::string(500, 'x'));
            ASSERT_TRUE(store.Save());
            store.AssignString("doc", "{\"short\":1}");
            store.SetInt("n", 4);
            store.AssignString("n", "four");
            ASSERT_TRUE(store.Save());
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetString("doc"), "{\"short\":1}");
        EXPECT_EQ(store.GetString("n"), "four");
    }

    // A second connection watches the table while the store is open, which separates what is
    // committed from what is only in memory.
    TEST_F(KeyValueStoreTest, SaveCommitsAndUnsavedChangesStayInMemory)
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        RawDb raw(file);

        store.SetString("k", "one");
        // The table exists by now, so nullopt here means there is no row for the key yet.
        EXPECT_EQ(raw.Query("SELECT text FROM kv WHERE key = 'k'"), std::nullopt);
        ASSERT_TRUE(store.Save());
        // Committed while the store is still open: another connection sees it.
        EXPECT_EQ(raw.Query("SELECT text FROM kv WHERE key = 'k'"), "one");

        store.SetString("k", "two");
        EXPECT_EQ(store.GetString("k"), "two");
        EXPECT_EQ(raw.Query("SELECT text FROM kv WHERE key = 'k'"), "one");
    }

    // Deletes must reach the file, including one made in a later session than the write.
    TEST_F(KeyValueStoreTest, DeletesPersist)
    {
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            store.SetString("gone", "x");
            store.SetInt("kept", 1);
            store.SetString("back", "old");
            ASSERT_TRUE(store.Save());
        }
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            store.DeleteKey("gone");
            store.DeleteKey("back");
            store.SetString("back", "new");  // delete then set in one batch: the set wins
            EXPECT_FALSE(store.HasKey("gone"));
            ASSERT_TRUE(store.Save());
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("kept"), 1);
        EXPECT_EQ(store.GetString("back"), "new");
        // The comparison also fixes the order in which Keys() returns the names: "back" before
        // "kept".
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"back", "kept"}));
    }

    // The last two changes are never saved explicitly; leaving the scope is what must write both
    // the update and the delete.
    TEST_F(KeyValueStoreTest, DestructorSavesPendingChanges)
    {
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            store.SetInt("coins", 10);
            store.SetString("doomed", "x");
            ASSERT_TRUE(store.Save());
            store.SetInt("coins", 11);
            store.DeleteKey("doomed");
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("coins"), 11);
        EXPECT_FALSE(store.HasKey("doomed"));
    }

    // The child reports through a pipe once it has one saved and two unsaved changes, so the kill
    // comes at a known point and not after a guessed delay.
    TEST_F(KeyValueStoreTest, KilledProcessLosesOnlyUnsavedChanges)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        Child child(
            [&]
            {
                KeyValueStore store;
                if (!store.Open(file))
                    _exit(2);
                store.SetString("saved", "before");
                if (!store.Save())
                    _exit(3);
                // These two changes stay in memory. SIGKILL runs no destructors, so the save on
                // destruction cannot rescue them.
                store.SetString("saved", "after");
                store.SetString("unsaved", "x");
                char byte = 1;
                if (write(ready[1], &byte, 1) != 1)
                    _exit(4);
                // Keep the store alive until the kill. pause() returns after a handled signal,
                // hence the loop; leaving the lambda would destroy the store and save the changes.
                for (;;)
                    pause();
            });
        ASSERT_TRUE(child.Started());
        // The parent drops its copy of the write end, so that if the child dies early the read
        // below sees end of file and returns 0 instead of blocking forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "child died before it was ready";
        close(ready[0]);
        // True only if the signal ended the child, which rules out that it left through one of its
        // own error exits.
        ASSERT_TRUE(child.Kill());

        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetString("saved"), "before");
        EXPECT_FALSE(store.HasKey("unsaved"));
    }

    // The child saves a document and its sequence number together as fast as it can;
    // whenever it is killed, the two must still match and the document be whole.
    // Many short rounds with a random kill moment, so a kill lands inside a Save often.
    TEST_F(KeyValueStoreTest, KillDuringSavesLeavesAConsistentPair)
    {
        // A fixed seed repeats the same series of delays, though process scheduling still varies
        // where each kill lands.
        std::mt19937 rng(12345);
        // The number recovered after the previous kill. The first round waits for 300 and later
        // ones for 50 more than this: if round 0 ends at 315, round 1 waits for 365.
        int lastSeen = 0;
        for (int round = 0; round < 30; ++round)
        {
            SCOPED_TRACE("round " + std::to_string(round));
            // The parent has no connection to the file open at this point, which matters because
            // an SQLite connection must not be carried across a fork.
            Child child(
                [&]
                {
                    KeyValueStore store;
                    if (!store.Open(file))
                        _exit(2);
                    // Continues from the stored number, so the sequence keeps rising over all
                    // rounds and the same file is killed and recovered again and again.
                    for (int seq = store.GetInt("seq") + 1;; ++seq)
                    {
                        store.SetString("doc", MakeDocument(seq));
                        store.SetInt("seq", seq);
                        if (!store.Save())
                            _exit(3);
                    }
                });
            ASSERT_TRUE(child.Started());

            // Watch the commits from outside until enough new ones have landed.
            const int target = lastSeen + (round == 0 ? 300 : 50);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            int seen = 0;
            while (seen < target)
            {
                // A failed assertion returns from the test here, and the destructor of Child then
                // kills the process that would otherwise save forever.
                ASSERT_TRUE(child.Running()) << "child exited with status " << child.Status();
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "child stalled at " << seen;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // In the first round the child may not have created the file yet. The observer
                // opens it read-only so that it never creates the database itself.
                if (fs::exists(file))
                {
                    RawDb raw(file, SQLITE_OPEN_READONLY);
                    // A missing table, a missing row or a busy database all give nullopt, which
                    // reads as 0 and simply leads to another poll.
                    seen = std::atoi(raw.Query("SELECT number FROM kv WHERE key = 'seq'").value_or("0").c_str());
                }
            }
            // Wait a further 0 to 1999 microseconds, so the kill is not tied to the moment just
            // after a commit was observed.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
            ASSERT_TRUE(child.Kill());

            // Opening after the kill makes SQLite recover from the WAL the child left behind:
            // committed transactions are kept and an unfinished one is ignored.
            KeyValueStore store;
            std::string error;
            ASSERT_TRUE(store.Open(file, &error)) << error;
            const int seq = store.GetInt("seq", -1);
            const std::string doc = store.GetString("doc", "");
            // The number may be higher than the one observed, since the child kept committing
            // until the kill, but never lower.
            EXPECT_GE(seq, seen) << "a commit seen by another connection was lost";
            // rfind with position 0 tests for a prefix. The comma belongs to it: without it, seq
            // 31 would also match a document that begins with 312.
            ASSERT_EQ(doc.rfind("{\"seq\":" + std::to_string(seq) + ",", 0), 0u)
                << "doc and seq come from different saves: " << doc.substr(0, 16);
            // Comparing inside ASSERT_TRUE makes a failure print the size and not both documents.
            ASSERT_TRUE(doc == MakeDocument(seq)) << "document is torn, " << doc.size() << " bytes";
            lastSeen = seq;
        }
    }

    // The browser's file system has no shared memory for the write-ahead log: there the store keeps
    // commits whole with the rollback journal. Either way a kill mid-save loses no finished commit
    // and tears no document; the file says which journal it uses.
    TEST_F(KeyValueStoreTest, EachJournalKeepsFinishedCommitsThroughAKill)
    {
        struct Case
        {
            const char* Name;
            KeyValueStore::Journal Journal;
            const char* Mode;  // what PRAGMA journal_mode reads
        };
        const Case cases[] = {
            {"write-ahead log", KeyValueStore::Journal::WriteAheadLog, "wal"},
            {"rollback journal", KeyValueStore::Journal::Rollback, "delete"},
        };
        std::mt19937 rng(777);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            fs::remove_all(dir);
            fs::create_directories(dir);
            int lastSeen = 0;
            for (int round = 0; round < 8; ++round)
            {
                SCOPED_TRACE("round " + std::to_string(round));
                Child child(
                    [&]
                    {
                        KeyValueStore store;
                        store.SetJournal(c.Journal);
                        if (!store.Open(file))
                            _exit(2);
                        for (int seq = store.GetInt("seq") + 1;; ++seq)
                        {
                            store.SetString("doc", MakeDocument(seq));
                            store.SetInt("seq", seq);
                            // A save never waits for a lock: the rollback journal is busy while
                            // the test reads, and the change goes with the next save.
                            store.Save();
                        }
                    });
                ASSERT_TRUE(child.Started());
                const int target = lastSeen + 40;
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                int seen = 0;
                while (seen < target)
                {
                    ASSERT_TRUE(child.Running()) << "child exited with status " << child.Status();
                    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "child stalled at " << seen;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    if (fs::exists(file))
                    {
                        RawDb raw(file, SQLITE_OPEN_READONLY);
                        seen = std::atoi(raw.Query("SELECT number FROM kv WHERE key = 'seq'").value_or("0").c_str());
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
                ASSERT_TRUE(child.Kill());

                KeyValueStore store;
                store.SetJournal(c.Journal);
                std::string error;
                ASSERT_TRUE(store.Open(file, &error)) << error;
                const int seq = store.GetInt("seq", -1);
                EXPECT_GE(seq, seen) << "a finished commit was lost";
                ASSERT_TRUE(store.GetString("doc", "") == MakeDocument(seq)) << "the document is torn or from another save";
                lastSeen = seq;
            }
            RawDb raw(file, SQLITE_OPEN_READWRITE);
            EXPECT_EQ(raw.Query("PRAGMA journal_mode").value_or(""), c.Mode);
            if (c.Journal == KeyValueStore::Journal::Rollback)
            {
                EXPECT_FALSE(fs::exists(dir / "save.db-wal")) << "the rollback journal needs no write-ahead log";
            }
        }
    }

    // Opening a file that is not a usable database must fail with a message that names the path,
    // and must leave each byte as it was.
    TEST_F(KeyValueStoreTest, GarbageFileIsReportedAndLeftAlone)
    {
        const std::vector<std::pair<const char*, std::string>> cases = {
            {"random bytes", RandomBytes(8192, 1)},
            {"text file", "player=Ada\nlevel=3\n"},
            {"sqlite header then noise", std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2)},
        };
        for (const auto& [name, bytes] : cases)
        {
            SCOPED_TRACE(name);
            // The last case starts with the 16-byte SQLite signature, including its final nul,
            // followed by 8176 bytes of noise: 8192 in all. A check of the signature alone would
            // accept it.
            WriteBytes(file, bytes);
            {
                KeyValueStore store;
                std::string error;
                EXPECT_FALSE(store.Open(file, &error));
                EXPECT_NE(error.find(file.string()), std::string::npos) << error;
                EXPECT_EQ(store.LastError(), error);
                EXPECT_FALSE(store.IsOpen());
                EXPECT_EQ(store.Path(), "");

                // Still a working in-memory store, and its destructor must not write either.
                store.SetInt("level", 3);
                EXPECT_EQ(store.GetInt("level"), 3);
                // With no file attached, Save succeeds and clears the pending state without
                // writing anywhere.
                EXPECT_TRUE(store.Save());
                EXPECT_FALSE(store.HasPendingChanges());
            }
            EXPECT_TRUE(ReadBytes(file) == bytes) << "file was modified";
            EXPECT_FALSE(fs::exists(file.string() + "-wal"));
        }
    }

    // These are valid SQLite files whose tables the store cannot use. It must refuse them instead
    // of altering or adding tables.
    TEST_F(KeyValueStoreTest, UnexpectedSchemaIsReportedAndLeftAlone)
    {
        struct Case
        {
            const char* name;
            const char* sql;
            const char* reason;  // part of the error message
        };
        // The third field is a word the error must contain, so each case has to fail for its own
        // reason. Version 2 counts as newer because the store stamps its files with 1.
        const std::vector<Case> cases = {
            {"kv without number", "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER, text TEXT)", "number"},
            {"kv with value column", "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)", "kind"},
            {"key not primary", "CREATE TABLE kv(key TEXT, kind INTEGER, text TEXT, number INTEGER)", "primary"},
            {"composite key", "CREATE TABLE kv(key TEXT, kind INTEGER, text TEXT, number INTEGER, PRIMARY KEY(key, kind))", "primary"},
            {"newer schema",
             "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, text TEXT, number INTEGER);"
             "PRAGMA user_version = 2",
             "newer"},
            {"someone else's database", "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x')", "kv"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            fs::remove(file);
            {
                RawDb raw(file);
                ASSERT_TRUE(raw.Exec(c.sql));
            }
            // Taken after the raw connection has closed, so nothing but the store can account for
            // a later difference.
            const std::string before = ReadBytes(file);
            {
                KeyValueStore store;
                std::string error;
                EXPECT_FALSE(store.Open(file, &error));
                EXPECT_NE(error.find(file.string()), std::string::npos) << error;
                EXPECT_NE(error.find(c.reason), std::string::npos) << error;
                // Leaves a change pending when the store is destroyed, so its save on destruction
                // is also shown not to touch the rejected file.
                store.SetString("k", "v");
            }
            EXPECT_TRUE(ReadBytes(file) == before) << "file was modified";
        }
    }

    // A table made by hand has user_version 0, SQLite's default. It is accepted when its columns
    // fit, and Open marks it as version 1.
    TEST_F(KeyValueStoreTest, ReadsHandWrittenTableAndStampsVersion)
    {
        {
            RawDb raw(file);
            ASSERT_TRUE(raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, text TEXT, number INTEGER);"
                                 "INSERT INTO kv VALUES('name', 0, 'Ada', NULL), ('level', 1, NULL, 9),"
                                 "('huge', 1, NULL, 9999999999), ('future', 7, 'x', 1)"));
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetString("name"), "Ada");
        EXPECT_EQ(store.GetInt("level"), 9);
        // 9999999999 does not fit in an int. It is clamped to INT_MAX rather than wrapped to an
        // unrelated number.
        EXPECT_EQ(store.GetInt("huge"), INT_MAX);
        EXPECT_FALSE(store.HasKey("future"));  // unknown kind: skipped, not misread

        // Shows what Open itself did to the file, as no Save was called. The row of unknown kind
        // is hidden from the store but must remain in the table.
        RawDb raw(file);
        EXPECT_EQ(raw.Query("PRAGMA user_version"), "1");
        EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.Query("SELECT text FROM kv WHERE key = 'future'"), "x");
    }

    // None of the three folders exists beforehand; Open has to create the whole chain before
    // SQLite can create the file.
    TEST_F(KeyValueStoreTest, CreatesMissingFolders)
    {
        const fs::path nested = dir / "a" / "b" / "c" / "save.db";
        {
            KeyValueStore store;
            std::string error;
            ASSERT_TRUE(store.Open(nested, &error)) << error;
            EXPECT_TRUE(store.IsOpen());
            EXPECT_EQ(store.Path(), nested.string());
            store.SetInt("k", 1);
            ASSERT_TRUE(store.Save());
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(nested));
        EXPECT_EQ(store.GetInt("k"), 1);
    }

    // Paths on which no database can be created must give an error that names the path, and leave
    // a store that still works in memory.
    TEST_F(KeyValueStoreTest, UnusablePathsFailWithMessage)
    {
        WriteBytes(dir / "plainfile", "not a folder");
        fs::create_directory(dir / "folder");
        const std::vector<std::pair<const char*, std::string>> cases = {
            {"parent is a file", (dir / "plainfile" / "sub" / "save.db").string()},
            {"path is a folder", (dir / "folder").string()},
            {"empty path", ""},
        };
        for (const auto& [name, path] : cases)
        {
            SCOPED_TRACE(name);
            KeyValueStore store;
            std::string error;
            EXPECT_FALSE(store.Open(path, &error));
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_FALSE(store.IsOpen());
            store.SetString("k", "v");
            EXPECT_EQ(store.GetString("k"), "v");
            EXPECT_TRUE(store.Save());
        }
        // The file that stood where a folder was needed must not be replaced or overwritten.
        EXPECT_EQ(ReadBytes(dir / "plainfile"), "not a folder");
    }

    // A save that cannot get the write lock must fail as a whole and keep both changes pending, so
    // that calling Save again is enough to recover.
    TEST_F(KeyValueStoreTest, FailedSaveKeepsChangesForRetry)
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());

        RawDb other(file);
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // hold the write lock past the busy timeout
        store.SetInt("coins", 2);
        store.SetString("new", "x");
        EXPECT_FALSE(store.Save());
        EXPECT_NE(store.LastError().find(file.string()), std::string::npos) << store.LastError();
        EXPECT_NE(store.LastError().find("locked"), std::string::npos) << store.LastError();
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_EQ(store.GetInt("coins"), 2);

        // Releases the lock without changing anything, so the values found below can only come
        // from the retried save.
        ASSERT_TRUE(other.Exec("ROLLBACK"));
        EXPECT_TRUE(store.Save()) << store.LastError();
        // A successful save clears the message of the earlier failure.
        EXPECT_TRUE(store.LastError().empty());
        EXPECT_FALSE(store.HasPendingChanges());
        EXPECT_EQ(other.Query("SELECT number FROM kv WHERE key = 'coins'"), "2");
        EXPECT_EQ(other.Query("SELECT text FROM kv WHERE key = 'new'"), "x");
    }

    // Changes made before Open are merged over the file's contents: staged values and deletes win,
    // and untouched keys come from disk.
    TEST_F(KeyValueStoreTest, OpenKeepsChangesStagedBeforeIt)
    {
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            store.SetString("stored", "disk");
            store.SetString("overridden", "disk");
            store.SetString("removed", "disk");
        }
        KeyValueStore store;
        store.SetString("overridden", "memory");
        store.SetString("removed", "memory");
        store.DeleteKey("removed");  // a staged delete, so it applies to the file too
        store.SetInt("fresh", 5);
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetString("stored"), "disk");
        EXPECT_EQ(store.GetString("overridden"), "memory");
        EXPECT_FALSE(store.HasKey("removed"));
        EXPECT_EQ(store.GetInt("fresh"), 5);
        // Open merges in memory only; the staged changes reach the file with the next Save.
        EXPECT_TRUE(store.HasPendingChanges());
        ASSERT_TRUE(store.Save());

        RawDb raw(file);
        EXPECT_EQ(raw.Query("SELECT text FROM kv WHERE key = 'overridden'"), "memory");
        EXPECT_EQ(raw.Query("SELECT number FROM kv WHERE key = 'fresh'"), "5");
        // count(*) yields a row even when nothing matches, so "0" proves the delete reached the
        // table, where nullopt could also mean a failed query.
        EXPECT_EQ(raw.Query("SELECT count(*) FROM kv WHERE key = 'removed'"), "0");
    }

    // Switching files has two rules: pending changes go to the old file first, and a failed switch
    // leaves the current file, its path and its unsaved changes in place.
    TEST_F(KeyValueStoreTest, ReopeningElsewhereSavesFirstAndFailureKeepsCurrentFile)
    {
        const fs::path second = dir / "second.db";
        const fs::path garbage = dir / "garbage.db";
        WriteBytes(garbage, RandomBytes(4096, 3));

        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("k", "first");
        ASSERT_TRUE(store.Open(second));
        EXPECT_EQ(store.Path(), second.string());
        // The temporary connection closes at the end of this statement, so it holds no lock while
        // the store goes on.
        EXPECT_EQ(RawDb(file).Query("SELECT text FROM kv WHERE key = 'k'"), "first");

        // The pending change was written to the first file, not carried over.
        EXPECT_FALSE(store.HasKey("k"));
        store.SetString("k", "second");

        std::string error;
        // The change to "k" is still pending here, so the checks below show that the failed Open
        // neither dropped it nor detached the second file.
        EXPECT_FALSE(store.Open(garbage, &error));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.Path(), second.string());
        EXPECT_EQ(store.GetString("k"), "second");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(RawDb(second).Query("SELECT text FROM kv WHERE key = 'k'"), "second");
    }

}  // namespace
