#pragma once

#include <string>

class TempFolder;

// A small project written for a test: a main scene laid out like the real one (with the instant
// test fader) and a number of level scenes, each holding a SceneController and an object named
// "Level<N>Marker".
class LevelProject
{
public:
    int Levels = 5;
    int LevelOffset = 0;
    float SaveDelay = 1.0f;
    bool WithProvider = true;

    void WriteTo(const TempFolder& folder) const;

    static std::string MarkerName(int level) { return "Level" + std::to_string(level) + "Marker"; }
};
