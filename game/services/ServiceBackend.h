#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <fstream>
#include <functional>
#include <string>

// Desktop stand-in for the outside SDKs (analytics service, publisher suite, social network,
// ad mediation): every call is appended as one JSON line to the analytics log in the data folder.
class ServiceBackend
{
public:
    // An empty path keeps events in memory only.
    explicit ServiceBackend(const std::string& logPath = "");

    void Record(const std::string& sdk, const std::string& event, nlohmann::json fields = nlohmann::json::object());
    const std::deque<nlohmann::json>& Recent() const { return recent; }
    int CountOf(const std::string& sdk, const std::string& event) const;
    const std::string& LogPath() const { return logPath; }

    // Social network: initialised flag and the callbacks given at start-up.
    bool SocialInitialized() const { return socialInitialized; }
    void SocialInit(std::function<void()> onInitialized, std::function<void(bool)> onHideGame);
    // The social SDK's own interface hiding (false) or showing (true) the game.
    void SocialHideGame(bool isGameShown);

    // The ad-mediation key comes from the BRAINSQUEEZE_AD_SDK_KEY setting, never from code.
    const std::string& AdSdkKey() const { return adSdkKey; }
    void SetAdSdkKey(std::string key) { adSdkKey = std::move(key); }
    // Rewarded ads of the stand-in: none ready (the desktop has no ad network), watched at once, or
    // held unanswered until AnswerHeldRewarded, as a slow or silent SDK would.
    enum class RewardedAds
    {
        None,
        Watched,
        Held,
    };
    RewardedAds RewardedAdMode() const { return rewardedAds; }
    void SetRewardedAdMode(RewardedAds mode) { rewardedAds = mode; }
    void HoldRewarded(std::function<void(bool)> done) { heldRewarded = std::move(done); }
    // Answers the held request, if any; false when there was none.
    bool AnswerHeldRewarded(bool rewarded);

private:
    std::string logPath;
    std::ofstream log;
    std::deque<nlohmann::json> recent;
    bool socialInitialized = false;
    std::function<void(bool)> hideGame;
    std::string adSdkKey;
    RewardedAds rewardedAds = RewardedAds::None;
    std::function<void(bool)> heldRewarded;
};
