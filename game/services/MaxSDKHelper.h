#pragma once

#include <string>

// Starts the ad-mediation SDK. Its key is a setting (BRAINSQUEEZE_AD_SDK_KEY), never logged.
class MaxSDKHelper
{
public:
    static void Initialize();
    // 85 characters of letters, digits and '-'.
    static bool IsWellFormedKey(const std::string& key);
};
