/*
 * Funnels every message through Write, which stamps it with the time, names its context and passes
 * it to stderr, an open file, the in-memory ring and the listeners. All of that shares one
 * LogState, created on first use. The echo switch and its minimum level limit only stderr, so the
 * other three receive messages of any level. Counts are taken from the ring and so cover just the
 * entries it still holds.
 */
#include "engine/core/Log.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

namespace Engine
{
    namespace
    {
        struct LogState
        {
            std::deque<LogEntry> entries;
            std::ofstream file;
            bool echo = true;
            LogLevel minimumEcho = LogLevel::Info;
            std::vector<std::pair<int, std::function<void(const LogEntry&)>>> listeners;
            int nextListener = 1;
            // Set when the first call into the log creates the state, so an entry written by that
            // very call has a time near zero.
            std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        };

        LogState& State()
        {
            static LogState state;
            return state;
        }

        const char* LevelName(LogLevel level)
        {
            switch (level)
            {
            case LogLevel::Debug:
                return "debug";
            case LogLevel::Info:
                return "info";
            case LogLevel::Warning:
                return "warning";
            case LogLevel::Error:
                return "error";
            }
            return "?";
        }
    }

    void Log::Debug(std::string_view message, const Object* context) { Write(LogLevel::Debug, message, context); }
    void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
    void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
    void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

    void Log::Write(LogLevel level, std::string_view message, const Object* context)
    {
        LogState& state = State();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - state.start).count();
        // A component is named by its object.
        std::string contextName;
        // A null context fails the cast and then the null test below, which leaves the name empty.
        if (const auto* component = dynamic_cast<const Component*>(context))
            contextName = component->GetGameObject().Name();
        else if (context != nullptr)
            contextName = context->Name();
        LogEntry entry{level, std::string(message), contextName, seconds};

        std::string line = std::string("[") + LevelName(level) + "] " + entry.Message;
        if (!entry.Context.empty())
            line += " (" + entry.Context + ")";
        if (state.echo && level >= state.minimumEcho)
            std::fprintf(stderr, "%s\n", line.c_str());
        if (state.file.is_open())
        {
            state.file << line << '\n';
            // Warnings and errors are flushed at once; lower levels may sit in the stream's buffer
            // until a later flush or close.
            if (level >= LogLevel::Warning)
                state.file.flush();
        }
        state.entries.push_back(entry);
        // With a capacity of 2000, the 2001st entry pushes out the oldest.
        if (state.entries.size() > Capacity())
            state.entries.pop_front();
        for (size_t i = 0; i < state.listeners.size(); ++i)
            state.listeners[i].second(state.entries.back());
    }

    bool Log::SetFile(const std::string& path)
    {
        LogState& state = State();
        // open() fails on a stream that already has a file, so the earlier one is closed first. If
        // the new path cannot be opened, no file stays in use.
        state.file.close();
        state.file.open(path, std::ios::app);
        return state.file.is_open();
    }

    void Log::CloseFile() { State().file.close(); }
    void Log::SetEcho(bool toStderr) { State().echo = toStderr; }
    void Log::SetMinimumEchoLevel(LogLevel level) { State().minimumEcho = level; }
    const std::deque<LogEntry>& Log::Entries() { return State().entries; }
    void Log::ClearEntries() { State().entries.clear(); }

    int Log::CountOf(LogLevel level)
    {
        int count = 0;
        for (const auto& entry : State().entries)
            count += entry.Level == level ? 1 : 0;
        return count;
    }

    int Log::CountContaining(std::string_view text)
    {
        // Matching is case-sensitive, and an empty text counts every entry.
        int count = 0;
        for (const auto& entry : State().entries)
            count += entry.Message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    int Log::AddListener(std::function<void(const LogEntry&)> listener)
    {
        LogState& state = State();
        // Ids start at 1 and are not reused, so a stale id cannot remove a later listener.
        int id = state.nextListener++;
        state.listeners.emplace_back(id, std::move(listener));
        return id;
    }

    void Log::RemoveListener(int id)
    {
        std::erase_if(State().listeners, [id](const auto& pair) { return pair.first == id; });
    }
}
