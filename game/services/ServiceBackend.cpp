#include "game/services/ServiceBackend.h"

#include <chrono>
#include <cstdlib>

ServiceBackend::ServiceBackend(const std::string& path) : logPath(path)
{
    // Append mode keeps the lines of earlier runs.
    if (!logPath.empty())
        log.open(logPath, std::ios::app);
    if (const char* key = std::getenv("BRAINSQUEEZE_AD_SDK_KEY"))
        adSdkKey = key;
}

void ServiceBackend::Record(const std::string& sdk, const std::string& event, nlohmann::json fields)
{
    nlohmann::ordered_json line;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    line["sdk"] = sdk;
    line["event"] = event;
    // Copied last, so a field named time, sdk or event replaces the standard value.
    for (auto& [key, value] : fields.items())
        line[key] = value;
    if (log.is_open())
    {
        log << line.dump() << '\n';
        log.flush();
    }
    // Dumping and parsing turns the ordered line into the plain json type that the history holds.
    recent.push_back(nlohmann::json::parse(line.dump()));
    // Only the newest 500 events stay, which also limits what CountOf can see.
    if (recent.size() > 500)
        recent.pop_front();
}

int ServiceBackend::CountOf(const std::string& sdk, const std::string& event) const
{
    int count = 0;
    for (const auto& line : recent)
        count += line.value("sdk", "") == sdk && line.value("event", "") == event ? 1 : 0;
    return count;
}

void ServiceBackend::SocialInit(std::function<void()> onInitialized, std::function<void(bool)> onHideGame)
{
    // Set before the callback runs, because FacebookHelper::InitCallback reads this flag to tell
    // success from failure.
    socialInitialized = true;
    hideGame = std::move(onHideGame);
    Record("social", "Init");
    if (onInitialized)
        onInitialized();
}

void ServiceBackend::SocialHideGame(bool isGameShown)
{
    if (hideGame)
        hideGame(isGameShown);
}

bool ServiceBackend::AnswerHeldRewarded(bool rewarded)
{
    if (!heldRewarded)
        return false;
    auto done = std::move(heldRewarded);
    heldRewarded = nullptr;
    done(rewarded);
    return true;
}
