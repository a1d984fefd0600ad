#pragma once

#include <functional>
#include <string>

namespace Engine
{
    // How feedbacks play their sounds: a world service the runtime points at the audio mixer.
    struct FeedbackSound
    {
        std::function<void(const std::string& name, float volume)> Play;
    };
}
