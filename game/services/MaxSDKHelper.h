#pragma once

#include <functional>
#include <string>

// Starts the ad-mediation SDK. Its key is a setting (BRAINSQUEEZE_AD_SDK_KEY), never logged.
class MaxSDKHelper
{
public:
    static void Initialize();
    // 85 characters of letters, digits and '-'.
    static bool IsWellFormedKey(const std::string& key);
    // Asks for a rewarded ad; onDone(true) once one was watched to the end, onDone(false) when
    // none could be shown. Always answers, so a screen waiting on it stays usable.
    static void ShowRewardedAd(const std::string& placement, const std::function<void(bool)>& onDone);
};
