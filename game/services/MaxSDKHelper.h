#pragma once

#include <functional>
#include <string>

// Starts the ad-mediation SDK and asks it for rewarded ads. Its key is a setting
// (BRAINSQUEEZE_AD_SDK_KEY), never logged.
class MaxSDKHelper
{
public:
    static void Initialize();
    // 85 characters of letters, digits and '-'.
    static bool IsWellFormedKey(const std::string& key);
    // Asks for a rewarded ad at placement; done(true) once it was watched to the end, done(false)
    // when none could be shown. done may come at once or later, or (from a real SDK) never, so
    // callers must not wait on it.
    static void ShowRewardedAd(const std::string& placement, std::function<void(bool rewarded)> done);
};
