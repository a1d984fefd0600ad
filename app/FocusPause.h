#pragma once

#include <string>

namespace Engine
{
    class Runtime;
}

// What a desktop player expects when the game's window goes to the background: the game stops
// (time scale 0, sound paused) and its progress is saved; it carries on when the window is back.
class FocusPause
{
public:
    explicit FocusPause(Engine::Runtime& runtime) : runtime(runtime) {}

    // Idempotent; the reason goes to the log.
    void Pause(const std::string& reason);
    void Resume(const std::string& reason);
    bool Paused() const { return paused; }

    // Writes the save tree and commits the store now. False (and an error in the log) when the
    // store could not be written.
    static bool SaveProgress(Engine::Runtime& runtime, const std::string& reason);

private:
    Engine::Runtime& runtime;
    bool paused = false;
    float timeScaleBefore = 1.0f;
};
