#include "game/devtools/autoplay/AutoplaySession.h"

#include "engine/core/JsonFile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/devtools/autoplay/EconomyChart.h"

#include <nlohmann/json.hpp>

#include <fstream>

AutoplaySession::AutoplaySession(Engine::World& w, Engine::Input& i, Options o) : world(w), input(i), options(std::move(o)), recorder(w) {}

AutoplaySession::~AutoplaySession()
{
    // Input holds a plain pointer to the player, so the source must be removed before the
    // unique_ptr frees it. A run that only records has no player and leaves the stick alone.
    if (player)
    {
        input.RemoveSource(player.get());
        input.SetStick(glm::vec2(0.0f));
    }
}

bool AutoplaySession::ReadSettings(const std::string& path, AutoPlayer::Settings& settings, std::string* error)
{
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return true;  // no file: the defaults
    nlohmann::json document;
    std::string readError;
    if (!Engine::JsonFile::Read(path, document, readError))
    {
        if (error != nullptr)
            *error = readError;
        return false;
    }
    auto fail = [&](const std::string& message)
    {
        if (error != nullptr)
            *error = path + ": " + message;
        return false;
    };
    if (!document.is_object())
        return fail("not a JSON object");
    auto number = [&](const char* key, float& target, float minimum)
    {
        auto found = document.find(key);
        if (found == document.end())
            return true;
        if (!found->is_number())
            return fail(std::string("\"") + key + "\" must be a number");
        float value = found->get<float>();
        if (value < minimum)
            return fail(std::string("\"") + key + "\" must be at least " + std::to_string(minimum));
        target = value;
        return true;
    };
    return number("richFactor", settings.RichFactor, 0.0f) && number("extractorReserve", settings.ExtractorReserve, 0.0f) &&
           number("retreatHealth", settings.RetreatHealth, 0.0f) && number("huntApproach", settings.HuntApproach, 0.05f) &&
           number("panelSettleSeconds", settings.PanelSettleSeconds, 0.0f) && number("tapSeconds", settings.TapSeconds, 0.0f) &&
           number("shopCooldownSeconds", settings.ShopCooldownSeconds, 0.0f) &&
           number("taskTimeoutSeconds", settings.TaskTimeoutSeconds, 1.0f) && number("idleSeconds", settings.IdleSeconds, 0.1f) &&
           number("stuckSeconds", settings.Steering.StuckSeconds, 0.1f) &&
           number("sidestepSeconds", settings.Steering.SidestepSeconds, 0.0f);
}

bool AutoplaySession::Start(std::string* error)
{
    if (!recorder.Open(options.ReportPath, error))
        return false;
    if (options.Play)
    {
        AutoPlayer::Settings settings;
        if (!options.SettingsPath.empty() && !ReadSettings(options.SettingsPath, settings, error))
            return false;
        // The player is made and registered last, so a failed Start leaves no input source behind.
        player = std::make_unique<AutoPlayer>(world, settings);
        input.AddSource(player.get());
    }
    return true;
}

void AutoplaySession::AfterFrame() { recorder.AfterFrame(); }

// The minutes count from the level's first wired frame, so the report holds every minute; a level
// that never comes up still ends the run a little later.
bool AutoplaySession::Done() const
{
    // Without a time limit the run is never done, and the caller decides when to stop.
    if (!options.Minutes)
        return false;
    // Ten minutes give a limit of 600 seconds on the run clock or 630 on the world clock,
    // whichever is reached first. The small tolerance absorbs rounding in summed frame times.
    const double limit = *options.Minutes * 60.0;
    return recorder.RunTime() >= limit - 1e-6 || world.GetTime().TimeSinceStart() >= limit + 30.0;
}

bool AutoplaySession::Finish(std::string* error)
{
    if (finished)
        return true;
    // Set before any writing, so a repeated call adds no second summary line or closing point.
    finished = true;
    bool ok = recorder.Finish(error);
    if (!options.ChartPath.empty())
    {
        std::string chartError;
        if (!EconomyChart::Write(recorder.Report(), recorder.RunTime(), options.ChartPath, &chartError))
        {
            // When the recorder failed too, its message is kept and the chart's is appended to it.
            if (error != nullptr)
                *error = ok ? chartError : *error + "; " + chartError;
            ok = false;
        }
    }
    return ok;
}
