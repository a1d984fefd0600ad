#pragma once

#include "engine/input/Input.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine
{
    // Replays timed inputs from a JSON list such as
    //   [{"t": 1.5, "joystick": [0, 1]}, {"t": 3, "pointer": "down", "x": 270, "y": 800}, {"t": 4, "key": "F11"}]
    // through Input, the same path the window uses. t is seconds since start; a joystick step holds
    // the stick there until the next one; a key step taps the key unless "action" is "down" or "up";
    // {"t": 5, "text": "1234"} types characters into a focused text field.
    class InputScript : public IInputSource
    {
    public:
        // False with a message naming the file, the step and the problem.
        bool LoadFile(const std::string& path, std::string* error);
        bool LoadJson(const nlohmann::json& document, const std::string& name, std::string* error);

        void Poll(Input& input, double unscaledTime) override;
        bool Finished() const { return next >= steps.size(); }
        size_t StepCount() const { return steps.size(); }
        double Duration() const { return steps.empty() ? 0.0 : steps.back().Time; }

    private:
        enum class Kind
        {
            Stick,
            Pointer,
            Key,
            Text,  // typed characters, as the window's text input delivers them
        };
        struct Step
        {
            double Time = 0.0;
            Kind Type = Kind::Stick;
            glm::vec2 Value{0.0f};
            PointerPhase Phase = PointerPhase::Down;
            int PointerId = 0;
            std::string Key;
            int KeyAction = 0;  // 0 tap, 1 down, 2 up
        };
        std::vector<Step> steps;
        size_t next = 0;
        std::vector<std::string> pendingReleases;
    };
}
