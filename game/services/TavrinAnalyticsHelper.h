#pragma once

#include <string>

// Sends the hire event to the publisher analytics suite.
class TavrinAnalyticsHelper
{
public:
    static void HireEvent(const std::string& name);
};
