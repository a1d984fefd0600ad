#pragma once

// Starts the social-network SDK.
class FacebookHelper
{
public:
    static void Initialize();
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
};
