#pragma once

#include "game/devtools/autoplay/AutoPlayer.h"
#include "game/devtools/autoplay/EconomyRecorder.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine
{
    class Input;
    class World;
}

// One autoplay run as the executable starts it: the built-in player on the game's input path,
// the economy recorder, the time limit in game minutes, and the report and chart at the end.
class AutoplaySession
{
public:
    struct Options
    {
        bool Play = true;  // false: record a person's play, steer nothing
        std::optional<double> Minutes;
        std::string ReportPath;
        std::string ChartPath;
        // The player's designer values (assets/data/autoplay/AutoPlayer.json); empty: defaults.
        std::string SettingsPath;
    };

    AutoplaySession(Engine::World& world, Engine::Input& input, Options options);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    // False with a message naming the file and the problem.
    bool Start(std::string* error);
    // Once after every frame.
    void AfterFrame();
    // The game minutes are over.
    bool Done() const;
    // Writes the summary and the chart; false with a message when either could not be written.
    bool Finish(std::string* error);

    // Reads the player's settings from a JSON object; false with a message naming the field.
    static bool ReadSettings(const std::string& path, AutoPlayer::Settings& settings, std::string* error);

    AutoPlayer* Player() const { return player.get(); }
    const EconomyRecorder& Recorder() const { return recorder; }

private:
    Engine::World& world;
    Engine::Input& input;
    Options options;
    std::unique_ptr<AutoPlayer> player;
    EconomyRecorder recorder;
    bool finished = false;
};
