#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace Engine
{
    class Object;

    enum class LogLevel : int32_t
    {
        Debug = 0,
        Info = 1,
        Warning = 2,
        Error = 3,
    };

    struct LogEntry
    {
        LogLevel Level;
        std::string Message;
        std::string Context;  // name of the object the message is about, if any
        double Time;          // seconds since the log was configured
    };

    // The engine's log: stderr, an optional file and an in-memory ring for the on-screen viewer.
    // Main-thread only.
    class Log
    {
    public:
        static void Debug(std::string_view message, const Object* context = nullptr);
        static void Info(std::string_view message, const Object* context = nullptr);
        static void Warning(std::string_view message, const Object* context = nullptr);
        static void Error(std::string_view message, const Object* context = nullptr);
        static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

        // Opens (appends to) a log file; returns false if it cannot be opened.
        static bool SetFile(const std::string& path);
        static void CloseFile();
        static void SetEcho(bool toStderr);
        static void SetMinimumEchoLevel(LogLevel level);

        static const std::deque<LogEntry>& Entries();
        static void ClearEntries();
        static size_t Capacity() { return 2000; }
        static int CountOf(LogLevel level);
        // Number of entries whose message contains the text (tests and diagnostics).
        static int CountContaining(std::string_view text);

        // Called for every entry; returns an id for RemoveListener.
        static int AddListener(std::function<void(const LogEntry&)> listener);
        static void RemoveListener(int id);
    };
}
