#pragma once

#include "engine/core/Component.h"

// Reports the first ten minutes of play, one design event per minute, counted in real seconds
// and summed over every run of the app.
class PlaytimeAnalytics : public Engine::Component
{
public:
    static constexpr const char* PlaytimeKey = "Playtime";
    static constexpr int SecondsInMinute = 60;
    static constexpr int BenchmarkTimeInSeconds = 600;

    void Start() override;
    int GetPlaytime() const;
    void SavePlaytime(int newTime);

private:
    Engine::Routine Count();
};
