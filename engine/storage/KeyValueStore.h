#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine
{

    // Settings and progress store: every key lives in memory, changes are staged and
    // written to SQLite in one transaction per Save. Single-threaded; not copyable.
    class KeyValueStore
    {
    public:
        KeyValueStore();   // in memory until Open succeeds
        ~KeyValueStore();  // saves pending changes (best effort), then closes

        KeyValueStore(const KeyValueStore&) = delete;
        KeyValueStore& operator=(const KeyValueStore&) = delete;

        // How SQLite keeps a commit whole. The write-ahead log needs shared memory, which the
        // browser's file system lacks: the web build uses the rollback journal.
        enum class Journal
        {
            WriteAheadLog,
            Rollback,
        };
#ifdef __EMSCRIPTEN__
        static constexpr Journal PlatformJournal = Journal::Rollback;
#else
        static constexpr Journal PlatformJournal = Journal::WriteAheadLog;
#endif
        // For the next Open.
        void SetJournal(Journal mode) { journal = mode; }
        // Saves that wrote something since construction: a change tells that the file changed.
        uint64_t CommitCount() const { return commits; }

        // Opens or creates the store at path (parent folders too) and loads every key.
        // On success the contents become the file's, with changes that were staged but
        // not yet saved applied on top (still staged); a previously open file gets its
        // pending changes saved first. On failure nothing changes, the file is left as
        // it was, and error/LastError() say why.
        bool Open(const std::string& path, std::string* error = nullptr);
        // After a failed Open: whether the file's content is not a store this build can read
        // (not a database, damaged pages, a foreign schema). False for an I/O error, a full disk,
        // a missing permission or a lock held by another process: the file may well be fine.
        bool LastOpenFoundDamage() const { return lastOpenDamaged; }
        // How long a write waits for another process's lock before giving up (and staying
        // staged for the next Save). Open waits its own, longer time.
        void SetBusyWait(int milliseconds);
        bool IsOpen() const;
        const std::string& Path() const;  // empty while in memory

        bool HasKey(const std::string& key) const;
        std::optional<std::string> GetString(const std::string& key) const;  // none when absent or an int
        std::string GetString(const std::string& key, const std::string& fallback) const;
        int GetInt(const std::string& key, int fallback = 0) const;  // fallback when absent or a string
        void SetString(const std::string& key, std::string value);
        // Copies value over the key's current text, reusing its memory: a document rewritten
        // at about the same length allocates nothing.
        void AssignString(const std::string& key, const std::string& value);
        void SetInt(const std::string& key, int value);
        void DeleteKey(const std::string& key);
        bool HasPendingChanges() const;

        // Writes all staged changes atomically. On failure they stay staged for a retry
        // and LastError() says why. In memory it only clears the pending state.
        bool Save();
        const std::string& LastError() const;  // empty after a successful Open or Save
        // Changes wait for a commit that failed: they are kept in memory only until one succeeds.
        bool SaveFailing() const { return !dirty.empty() && !lastError.empty(); }
        std::vector<std::string> Keys() const;  // sorted

    private:
        using Value = std::variant<std::string, int>;
        using ValueMap = std::map<std::string, Value>;

        struct Connection
        {
            sqlite3* db = nullptr;
            sqlite3_stmt* begin = nullptr;
            sqlite3_stmt* commit = nullptr;
            sqlite3_stmt* rollback = nullptr;
            sqlite3_stmt* upsert = nullptr;
            sqlite3_stmt* remove = nullptr;
        };

        static bool OpenConnection(const std::string& path, Journal journal, Connection& out, ValueMap& values, std::string& message,
                                   bool& damaged);
        static bool ReadValues(sqlite3* db, const std::string& path, ValueMap& loaded, std::string& message, bool& damaged);
        static bool PrepareStatements(Connection& opened, const std::string& path, std::string& message);
        static void CloseConnection(Connection& connection);
        void SetValue(const std::string& key, Value value);
        bool WriteDirty(std::string& message);

        Connection connection;
        ValueMap values;
        // Keys to write, each once; absent from values means delete. A vector, so marking a key
        // after a save reuses the space instead of allocating a node.
        std::vector<std::string> dirty;
        void MarkDirty(const std::string& key);
        std::string filePath;
        std::string lastError;
        Journal journal = PlatformJournal;
        uint64_t commits = 0;
        bool lastOpenDamaged = false;
        int busyWaitMs = 0;
    };

}  // namespace Engine
