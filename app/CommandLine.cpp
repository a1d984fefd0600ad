#include "app/CommandLine.h"

#include "engine/core/WallClock.h"

#include <charconv>
#include <cstdlib>

namespace
{
    // Accepts only text that is a number from first to last character: "12x" stops at the x and
    // fails, and a value too large for T comes back as an error. Leading spaces and a plus sign
    // are refused too, as is a minus for an unsigned T. On "12x" out has already been set to 12,
    // so callers use it only after true.
    template <class T>
    bool ParseNumber(const std::string& text, T& out)
    {
        if (text.empty())
            return false;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        return error == std::errc() && end == text.data() + text.size();
    }
}

std::string CommandLine::Usage()
{
    return "Usage: brainsqueeze [options]\n"
           "  --headless            run the game loop without a window or GL (fixed frame time, full speed)\n"
           "  --frames N            stop after N frames\n"
           "  --data-dir DIR        keep the save store and logs in DIR\n"
           "                        (default: $XDG_DATA_HOME/brainsqueeze or ~/.local/share/brainsqueeze)\n"
           "  --seed N              fix every random draw\n"
           "  --input-script FILE   replay timed inputs from a JSON list of steps\n"
           "  --dump-state FILE     write the scenes' objects and the save tree as JSON at exit\n"
           "  --assets DIR          read scenes and data from DIR (default: the installed assets)\n"
           "  --screenshot FILE     render the frames (--frames N, default 120) and save the last as a PNG\n"
           "  --notch               simulate a phone's notch and home bar (a smaller safe area)\n"
           "  --autoplay            let the built-in player play the saved level (headless: as fast as possible)\n"
           "  --minutes N           stop after N minutes of game time\n"
           "  --report FILE         write the economy report (JSON lines: events, a sample per game minute, a summary)\n"
           "  --report-chart FILE   draw coins and coins earned over game time as an SVG chart\n"
           "  --clock-offset S      move the game's wall clock by S seconds (negative: back)\n"
           "  --version             print the game's version and exit\n"
           "  --help                show this help\n";
}

std::string CommandLine::VersionText() { return std::string("Brainsqueeze ") + BRAINSQUEEZE_VERSION + "\n"; }

bool CommandLine::Parse(const std::vector<std::string>& arguments, CommandLine& out, std::string& error)
{
    auto needValue = [&](size_t& i, const std::string& flag, std::string& value)
    {
        if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0)
        {
            error = flag + " needs a value";
            return false;
        }
        value = arguments[++i];
        if (value.empty())
        {
            // An empty path would quietly mean a default (the real save folder, the current folder).
            error = flag + " needs a value (got an empty one)";
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        std::string flag = arguments[i];
        std::string inlineValue;
        bool hasInline = false;
        if (auto equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            inlineValue = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
            hasInline = true;
        }
        auto value = [&](std::string& target)
        {
            if (hasInline)
            {
                if (inlineValue.empty())
                {
                    error = flag + " needs a value";
                    return false;
                }
                target = inlineValue;
                return true;
            }
            return needValue(i, flag, target);
        };
        std::string text;
        // "--headless=no" must not quietly mean --headless.
        if ((flag == "--help" || flag == "-h" || flag == "--version" || flag == "--headless" || flag == "--notch" ||
             flag == "--autoplay") &&
            hasInline)
        {
            error = flag + " takes no value";
            return false;
        }
        if (flag == "--help" || flag == "-h")
            out.Help = true;
        else if (flag == "--version")
            out.Version = true;
        else if (flag == "--headless")
            out.Headless = true;
        else if (flag == "--notch")
            out.Notch = true;
        else if (flag == "--autoplay")
            out.Autoplay = true;
        else if (flag == "--minutes")
        {
            if (!value(text))
                return false;
            char* end = nullptr;
            double minutes = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !(minutes > 0.0) || minutes > 1.0e6)
                return error = "--minutes expects a positive number of game minutes (got \"" + text + "\")", false;
            // A run shorter than one frame (1/60 s) would end before the game did anything.
            if (minutes * 60.0 * 60.0 < 1.0)
                return error = "--minutes " + text + " is shorter than one frame (1/60 of a second)", false;
            out.Minutes = minutes;
        }
        else if (flag == "--report")
        {
            if (!value(out.Report))
                return false;
        }
        else if (flag == "--report-chart")
        {
            if (!value(out.ReportChart))
                return false;
        }
        else if (flag == "--clock-offset")
        {
            int64_t seconds = 0;
            if (!value(text))
                return false;
            if (!ParseNumber(text, seconds) || seconds < -Engine::WallClock::MaxOffsetSeconds ||
                seconds > Engine::WallClock::MaxOffsetSeconds)
                return error = "--clock-offset expects a whole number of seconds within a century either way (got \"" + text + "\")", false;
            out.ClockOffset = seconds;
        }
        else if (flag == "--frames")
        {
            int64_t frames = 0;
            if (!value(text))
                return false;
            if (!ParseNumber(text, frames) || frames < 1)
                return error = "--frames expects a whole number of frames, 1 or more (got \"" + text + "\")", false;
            out.Frames = frames;
        }
        else if (flag == "--seed")
        {
            uint64_t seed = 0;
            if (!value(text))
                return false;
            if (!ParseNumber(text, seed))
                return error = "--seed expects a non-negative whole number (got \"" + text + "\")", false;
            out.Seed = seed;
        }
        else if (flag == "--data-dir")
        {
            if (!value(out.DataDir))
                return false;
        }
        else if (flag == "--input-script")
        {
            if (!value(out.InputScript))
                return false;
        }
        else if (flag == "--dump-state")
        {
            if (!value(out.DumpState))
                return false;
        }
        else if (flag == "--screenshot")
        {
            if (!value(out.Screenshot))
                return false;
        }
        else if (flag == "--assets")
        {
            if (!value(out.AssetDir))
                return false;
        }
        else
        {
            error = "unknown option \"" + arguments[i] + "\" (see --help)";
            return false;
        }
    }
    if (!out.Autoplay && (!out.Report.empty() || !out.ReportChart.empty()))
        return error = "--report and --report-chart describe an autoplay run: add --autoplay", false;
    if (out.Headless && !out.Screenshot.empty())
        return error = "--screenshot draws the game, so it cannot be combined with --headless", false;
    return true;
}
