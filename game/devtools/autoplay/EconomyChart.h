#pragma once

#include "game/devtools/autoplay/EconomyReport.h"

#include <string>

// Draws coins held and coins earned over game time as an SVG picture, with a marker at every
// purchase, hire and upgrade; any browser shows it.
class EconomyChart
{
public:
    static std::string Svg(const EconomyReport& report, double endTime);
    // False with a message when the file cannot be written.
    static bool Write(const EconomyReport& report, double endTime, const std::string& path, std::string* error);
};
