#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Engine
{

    namespace
    {

        constexpr int SchemaVersion = 1;
        constexpr int OpenBusyTimeoutMs = 2000;
        // The kind values are written to disk and decide which column holds the value, so
        // renumbering them would make existing files load wrongly.
        constexpr int KindString = 0;
        constexpr int KindInt = 1;

        std::string Quoted(const std::string& path) { return "'" + path + "'"; }

        // A null handle only comes from an open that could not allocate one, hence the fixed text.
        // Otherwise this describes the latest failed call on db, so ask before making another call
        // on it.
        std::string SqliteError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

        // Only these say the bytes themselves are wrong; every other failure is about reaching them.
        bool IsDamage(sqlite3* db)
        {
            if (db == nullptr)
                return false;
            const int primary = sqlite3_extended_errcode(db) & 0xff;
            return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        }

        // Finalizes on scope exit; used for the one-off statements in Open.
        class ScopedStatement
        {
        public:
            ScopedStatement() = default;
            // Finalizing null does nothing, so this also holds when the prepare failed or never
            // ran.
            ~ScopedStatement() { sqlite3_finalize(stmt); }
            ScopedStatement(const ScopedStatement&) = delete;
            ScopedStatement& operator=(const ScopedStatement&) = delete;
            // Meant for one prepare per object: a second one would overwrite the pointer and leak
            // the first statement.
            sqlite3_stmt** Out() { return &stmt; }
            sqlite3_stmt* Get() const { return stmt; }

        private:
            sqlite3_stmt* stmt = nullptr;
        };

        // Runs one or more statements separated by semicolons and stops at the first that fails,
        // so a failing script can leave its own transaction open.
        bool Exec(sqlite3* db, const char* sql, std::string& message)
        {
            char* raw = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &raw) == SQLITE_OK)
            {
                return true;
            }
            // raw belongs to SQLite, so its text is copied before the free; freeing null is
            // harmless.
            message = raw ? raw : SqliteError(db);
            sqlite3_free(raw);
            return false;
        }

        // Runs a statement that yields one integer (a PRAGMA); false with message on error.
        bool QueryInt(sqlite3* db, const char* sql, int& out, std::string& message)
        {
            ScopedStatement stmt;
            if (sqlite3_prepare_v2(db, sql, -1, stmt.Out(), nullptr) != SQLITE_OK)
            {
                message = SqliteError(db);
                return false;
            }
            int rc = sqlite3_step(stmt.Get());
            // A query that ends without a row counts as a failure too, so out is written only from
            // a real row.
            if (rc != SQLITE_ROW)
            {
                message = SqliteError(db);
                return false;
            }
            out = sqlite3_column_int(stmt.Get(), 0);
            return true;
        }

        std::string ColumnString(sqlite3_stmt* stmt, int column)
        {
            // text before bytes: the byte count is only valid after the text conversion
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            // Passing the size keeps text with embedded zero bytes whole; a NULL column comes back
            // as an empty string.
            int size = sqlite3_column_bytes(stmt, column);
            return text ? std::string(text, static_cast<size_t>(size)) : std::string();
        }

        // The kv table must have the columns we read and write, with key as its only
        // primary key (INSERT OR REPLACE relies on that to avoid duplicates).
        bool CheckKvColumns(sqlite3* db, bool& exists, std::string& message)
        {
            ScopedStatement stmt;
            if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, stmt.Out(), nullptr) != SQLITE_OK)
            {
                message = SqliteError(db);
                return false;
            }
            std::set<std::string> columns;
            bool keyIsPrimary = false;
            bool otherPrimary = false;
            int rc;
            while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW)
            {
                std::string name = ColumnString(stmt.Get(), 1);
                // Column 5 of table_info is 0 outside the primary key and otherwise the column's
                // position in it, counted from 1.
                bool primary = sqlite3_column_int(stmt.Get(), 5) != 0;
                columns.insert(name);
                if (name == "key")
                {
                    keyIsPrimary = primary;
                }
                else if (primary)
                {
                    otherPrimary = true;
                }
            }
            if (rc != SQLITE_DONE)
            {
                message = SqliteError(db);
                return false;
            }
            // table_info yields no rows for a missing table. That is reported as success with
            // exists false, and OpenConnection decides whether the file may be set up.
            exists = !columns.empty();
            if (!exists)
            {
                return true;
            }
            for (const char* required : {"key", "kind", "text", "number"})
            {
                if (!columns.count(required))
                {
                    message = std::string("unexpected schema: kv has no column '") + required + "'";
                    return false;
                }
            }
            // With PRIMARY KEY(key, kind) both columns report a nonzero position, so otherPrimary
            // is set and the table is refused: there the same key could appear once per kind.
            if (!keyIsPrimary || otherPrimary)
            {
                message = "unexpected schema: kv.key is not the primary key";
                return false;
            }
            return true;
        }

        bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, std::string& message)
        {
            // The persistent flag tells SQLite that the statement will be kept and reused for a
            // long time, as those in Connection are.
            if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
            {
                message = SqliteError(db);
                return false;
            }
            return true;
        }

        // Steps a reusable statement once and leaves it reset with no bound buffers.
        bool StepOnce(sqlite3* db, sqlite3_stmt* stmt, std::string& message)
        {
            int rc = sqlite3_step(stmt);
            bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
            if (!ok)
            {
                // Read right after the step, before another call on this connection can replace
                // the error text.
                message = SqliteError(db);
            }
            sqlite3_reset(stmt);
            // A reset alone keeps the bindings, which would leave pointers to a key and text that
            // may be changed or freed after the save.
            sqlite3_clear_bindings(stmt);
            return ok;
        }

    }  // namespace

    KeyValueStore::KeyValueStore() = default;

    KeyValueStore::~KeyValueStore()
    {
        // Without a file there is nowhere to write, so staged changes simply end with the object.
        // A failed Save here is not reported.
        if (connection.db && !dirty.empty())
        {
            Save();
        }
        CloseConnection(connection);
    }

    namespace
    {

        bool CreateParentFolder(const std::string& path, std::string& message)
        {
            std::error_code ec;
            std::filesystem::path parent = std::filesystem::path(path).parent_path();
            if (parent.empty())
                return true;
            std::filesystem::create_directories(parent, ec);
            if (ec)
            {
                message = "cannot open " + Quoted(path) + ": cannot create folder " + Quoted(parent.string()) + ": " + ec.message();
                return false;
            }
            return true;
        }

        bool OpenFile(const std::string& path, sqlite3*& db, std::string& message)
        {
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            {
                message = "cannot open " + Quoted(path) + ": " + SqliteError(db);
                return false;
            }
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, OpenBusyTimeoutMs);
            return true;
        }

        bool ReadSchemaVersion(sqlite3* db, const std::string& path, int& version, std::string& message, bool& damaged)
        {
            std::string detail;
            if (!QueryInt(db, "PRAGMA user_version", version, detail))
            {
                damaged = IsDamage(db);
                message = "cannot read " + Quoted(path) + ": " + detail;
                return false;
            }
            return true;
        }

        bool CheckIntegrity(sqlite3* db, const std::string& path, std::string& message, bool& damaged)
        {
            ScopedStatement check;
            if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, check.Out(), nullptr) != SQLITE_OK ||
                sqlite3_step(check.Get()) != SQLITE_ROW)
            {
                damaged = IsDamage(db);
                message = "cannot read " + Quoted(path) + ": " + SqliteError(db);
                return false;
            }
            std::string verdict = ColumnString(check.Get(), 0);
            if (verdict != "ok")
            {
                damaged = true;
                message = Quoted(path) + " is damaged: " + verdict;
                return false;
            }
            return true;
        }

        // A file of a newer build, or a database of something else, is not ours to change.
        bool CheckOwnership(sqlite3* db, const std::string& path, int version, bool& kvExists, std::string& message, bool& damaged)
        {
            if (version > SchemaVersion)
            {
                message = Quoted(path) + " was written by a newer version (schema " + std::to_string(version) + ", this build reads " +
                          std::to_string(SchemaVersion) + ")";
                return false;
            }
            std::string detail;
            if (!CheckKvColumns(db, kvExists, detail))
            {
                damaged = detail.rfind("unexpected schema", 0) == 0 || IsDamage(db);
                message = Quoted(path) + ": " + detail;
                return false;
            }
            if (kvExists)
                return true;
            int objects = 0;
            if (!QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, detail))
            {
                damaged = IsDamage(db);
                message = "cannot read " + Quoted(path) + ": " + detail;
                return false;
            }
            if (objects > 0)
            {
                damaged = true;
                message = Quoted(path) + " is a database of something else (it has no kv table)";
                return false;
            }
            return true;
        }

        // WAL + NORMAL: a commit survives a crash of the game without an fsync per Save. The
        // rollback journal is for file systems without shared memory (the browser's), where WAL
        // cannot work; a commit there is whole once its journal is deleted.
        // The write-ahead log is kept small, folded back often and cut down after: it grows with
        // every commit until folded, and on a nearly full disk it would otherwise take the room a
        // save needs.
        bool ConfigureJournal(sqlite3* db, const std::string& path, KeyValueStore::Journal journal, std::string& message)
        {
            std::string detail;
            const bool wal = journal == KeyValueStore::Journal::WriteAheadLog;
            if (!Exec(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", detail) ||
                !Exec(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", detail) ||
                (wal && (!Exec(db, "PRAGMA wal_autocheckpoint=100", detail) || !Exec(db, "PRAGMA journal_size_limit=524288", detail))))
            {
                message = "cannot configure " + Quoted(path) + ": " + detail;
                return false;
            }
            return true;
        }

        bool CreateSchema(sqlite3* db, const std::string& path, std::string& message)
        {
            std::string detail;
            std::string setup = "BEGIN IMMEDIATE;"
                                "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                                "text TEXT, number INTEGER);"
                                "PRAGMA user_version=" +
                                std::to_string(SchemaVersion) + ";COMMIT;";
            if (!Exec(db, setup.c_str(), detail))
            {
                if (!sqlite3_get_autocommit(db))
                {
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                message = "cannot initialise " + Quoted(path) + ": " + detail;
                return false;
            }
            return true;
        }

    }  // namespace

    bool KeyValueStore::ReadValues(sqlite3* db, const std::string& path, ValueMap& loaded, std::string& message, bool& damaged)
    {
        ScopedStatement select;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, text, number FROM kv", -1, select.Out(), nullptr) != SQLITE_OK)
        {
            message = "cannot read " + Quoted(path) + ": " + SqliteError(db);
            return false;
        }
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW)
        {
            sqlite3_stmt* row = select.Get();
            if (sqlite3_column_type(row, 0) == SQLITE_NULL)
            {
                continue;
            }
            std::string key = ColumnString(row, 0);
            int kind = sqlite3_column_int(row, 1);
            if (kind == KindString)
            {
                loaded.insert_or_assign(std::move(key), Value(ColumnString(row, 2)));
            }
            else if (kind == KindInt)
            {
                sqlite3_int64 number = std::clamp<sqlite3_int64>(sqlite3_column_int64(row, 3), INT_MIN, INT_MAX);
                loaded.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
            }
            // Other kinds are left alone on disk; this build cannot represent them.
        }
        if (rc != SQLITE_DONE)
        {
            damaged = IsDamage(db);
            message = "cannot read " + Quoted(path) + ": " + SqliteError(db);
            return false;
        }
        return true;
    }

    bool KeyValueStore::PrepareStatements(Connection& opened, const std::string& path, std::string& message)
    {
        sqlite3* db = opened.db;
        std::string detail;
        if (!Prepare(db, "BEGIN IMMEDIATE", &opened.begin, detail) || !Prepare(db, "COMMIT", &opened.commit, detail) ||
            !Prepare(db, "ROLLBACK", &opened.rollback, detail) ||
            !Prepare(db, "INSERT OR REPLACE INTO kv(key, kind, text, number) VALUES(?1, ?2, ?3, ?4)", &opened.upsert, detail) ||
            !Prepare(db, "DELETE FROM kv WHERE key = ?1", &opened.remove, detail))
        {
            message = "cannot prepare statements for " + Quoted(path) + ": " + detail;
            return false;
        }
        return true;
    }

    bool KeyValueStore::OpenConnection(const std::string& path, Journal journal, Connection& out, ValueMap& values, std::string& message,
                                       bool& damaged)
    {
        damaged = false;
        if (path.empty())
        {
            message = "cannot open store: empty path";
            return false;
        }
        if (!CreateParentFolder(path, message))
            return false;

        Connection opened;
        // Close whatever we opened unless it is handed over at the end.
        struct Guard
        {
            Connection& c;
            bool keep = false;
            ~Guard()
            {
                if (!keep)
                    CloseConnection(c);
            }
        } guard{opened};

        if (!OpenFile(path, opened.db, message))
            return false;
        sqlite3* db = opened.db;
        // Only reads until the file is known to be ours, so a foreign or damaged file
        // is left exactly as it was.
        int version = 0;
        bool kvExists = false;
        if (!ReadSchemaVersion(db, path, version, message, damaged) || !CheckIntegrity(db, path, message, damaged) ||
            !CheckOwnership(db, path, version, kvExists, message, damaged))
            return false;
        if (!ConfigureJournal(db, path, journal, message))
            return false;
        if ((!kvExists || version < SchemaVersion) && !CreateSchema(db, path, message))
            return false;
        ValueMap loaded;
        if (!ReadValues(db, path, loaded, message, damaged) || !PrepareStatements(opened, path, message))
            return false;

        guard.keep = true;
        out = opened;
        values = std::move(loaded);
        return true;
    }

    // Accepts a partly filled or empty Connection, as finalizing or closing null does nothing. The
    // reset at the end makes a second call harmless and IsOpen false.
    void KeyValueStore::CloseConnection(Connection& connection)
    {
        for (sqlite3_stmt* stmt : {connection.begin, connection.commit, connection.rollback, connection.upsert, connection.remove})
        {
            sqlite3_finalize(stmt);
        }
        sqlite3_close_v2(connection.db);
        connection = Connection{};
    }

    bool KeyValueStore::Open(const std::string& path, std::string* error)
    {
        Connection opened;
        ValueMap loaded;
        std::string message;
        if (!OpenConnection(path, journal, opened, loaded, message, lastOpenDamaged))
        {
            lastError = message;
            if (error)
            {
                *error = message;
            }
            return false;
        }

        if (connection.db)
        {
            if (!dirty.empty())
            {
                Save();  // best effort; whatever fails stays staged and moves to the new file
            }
            CloseConnection(connection);
        }
        for (const std::string& key : dirty)
        {
            auto it = values.find(key);
            if (it != values.end())
            {
                loaded.insert_or_assign(key, it->second);
            }
            else
            {
                loaded.erase(key);
            }
        }
        connection = opened;
        sqlite3_busy_timeout(connection.db, busyWaitMs);
        values = std::move(loaded);
        filePath = path;
        lastError.clear();
        return true;
    }

    void KeyValueStore::SetBusyWait(int milliseconds)
    {
        busyWaitMs = std::max(0, milliseconds);
        if (connection.db)
            sqlite3_busy_timeout(connection.db, busyWaitMs);
    }

    bool KeyValueStore::IsOpen() const { return connection.db != nullptr; }

    const std::string& KeyValueStore::Path() const { return filePath; }

    bool KeyValueStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

    std::optional<std::string> KeyValueStore::GetString(const std::string& key) const
    {
        auto it = values.find(key);
        if (it == values.end())
        {
            return std::nullopt;
        }
        // get_if returns null when the key holds an int, so the result is none; numbers are not
        // converted to text.
        if (const auto* text = std::get_if<std::string>(&it->second))
        {
            return *text;
        }
        return std::nullopt;
    }

    std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const
    {
        auto it = values.find(key);
        if (it != values.end())
        {
            if (const auto* text = std::get_if<std::string>(&it->second))
            {
                return *text;
            }
        }
        return fallback;
    }

    int KeyValueStore::GetInt(const std::string& key, int fallback) const
    {
        auto it = values.find(key);
        if (it != values.end())
        {
            if (const auto* number = std::get_if<int>(&it->second))
            {
                return *number;
            }
        }
        return fallback;
    }

    void KeyValueStore::SetValue(const std::string& key, Value value)
    {
        auto it = values.find(key);
        if (it != values.end())
        {
            // Variants compare type first, so replacing the int 5 with the string "5" counts as a
            // change. Setting a value back to what the file holds still leaves the key staged.
            if (it->second == value)
            {
                return;  // unchanged: nothing to write
            }
            it->second = std::move(value);
        }
        else
        {
            values.emplace(key, std::move(value));
        }
        MarkDirty(key);
    }

    void KeyValueStore::SetString(const std::string& key, std::string value) { SetValue(key, Value(std::move(value))); }

    void KeyValueStore::AssignString(const std::string& key, const std::string& value)
    {
        auto it = values.find(key);
        auto* text = it != values.end() ? std::get_if<std::string>(&it->second) : nullptr;
        if (text == nullptr)
        {
            SetValue(key, Value(value));
            return;
        }
        if (*text == value)
        {
            return;
        }
        text->assign(value);
        MarkDirty(key);
    }

    void KeyValueStore::MarkDirty(const std::string& key)
    {
        // Keeps each key once, so Save writes only its final state. The search is linear in the
        // number of staged keys.
        if (std::find(dirty.begin(), dirty.end(), key) == dirty.end())
        {
            dirty.push_back(key);
        }
    }

    void KeyValueStore::SetInt(const std::string& key, int value) { SetValue(key, Value(value)); }

    void KeyValueStore::DeleteKey(const std::string& key)
    {
        // Deleting an absent key stages nothing. A key set and deleted between saves stays staged,
        // and its DELETE may then match no row, which is not an error.
        if (values.erase(key) != 0)
        {
            MarkDirty(key);
        }
    }

    bool KeyValueStore::HasPendingChanges() const { return !dirty.empty(); }

    // Needs an open connection. Writes the current state of every dirty key between BEGIN and
    // COMMIT but never touches dirty itself. On false the transaction may still be open, and Save
    // rolls it back.
    bool KeyValueStore::WriteDirty(std::string& message)
    {
        sqlite3* db = connection.db;
        if (!StepOnce(db, connection.begin, message))
        {
            return false;
        }
        for (const std::string& key : dirty)
        {
            auto it = values.find(key);
            // A key set, deleted and set again needs one statement only, since values alone
            // decides between upsert and delete.
            sqlite3_stmt* stmt = it == values.end() ? connection.remove : connection.upsert;
            // SQLITE_STATIC: key and value outlive the step, and StepOnce clears the bindings.
            sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (it != values.end())
            {
                // All four columns are bound because the upsert replaces the whole row; a key that
                // turned from int to string keeps no old number.
                if (const auto* text = std::get_if<std::string>(&it->second))
                {
                    sqlite3_bind_int(stmt, 2, KindString);
                    sqlite3_bind_text64(stmt, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
                    sqlite3_bind_null(stmt, 4);
                }
                else
                {
                    sqlite3_bind_int(stmt, 2, KindInt);
                    sqlite3_bind_null(stmt, 3);
                    sqlite3_bind_int(stmt, 4, std::get<int>(it->second));
                }
            }
            // Stops at the first failing key; the rollback in Save then undoes the keys written
            // before it.
            if (!StepOnce(db, stmt, message))
            {
                return false;
            }
        }
        return StepOnce(db, connection.commit, message);
    }

    bool KeyValueStore::Save()
    {
        if (dirty.empty())
        {
            lastError.clear();
            return true;
        }
        if (!connection.db)
        {
            dirty.clear();  // nothing persists in memory
            lastError.clear();
            return true;
        }
        std::string message;
        if (!WriteDirty(message))
        {
            // A failed COMMIT may leave the transaction open; SQLite may also have
            // rolled it back already.
            if (!sqlite3_get_autocommit(connection.db))
            {
                std::string ignored;
                StepOnce(connection.db, connection.rollback, ignored);
            }
            lastError = "cannot save " + Quoted(filePath) + ": " + message;
            return false;
        }
        dirty.clear();
        lastError.clear();
        ++commits;
        return true;
    }

    const std::string& KeyValueStore::LastError() const { return lastError; }

    std::vector<std::string> KeyValueStore::Keys() const
    {
        std::vector<std::string> keys;
        keys.reserve(values.size());
        for (const auto& entry : values)
        {
            // Copies in map order, so the caller may change the store while walking the result.
            keys.push_back(entry.first);
        }
        return keys;
    }

}  // namespace Engine
