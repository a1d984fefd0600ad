#include "engine/input/InputScript.h"
#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace Engine
{
    bool InputScript::LoadFile(const std::string& path, std::string* error)
    {
        nlohmann::json document;
        std::string readError;
        if (!JsonFile::Read(path, document, readError))
        {
            if (error)
                *error = "input script " + readError;
            return false;
        }
        return LoadJson(document, path, error);
    }

    bool InputScript::LoadJson(const nlohmann::json& document, const std::string& name, std::string* error)
    {
        steps.clear();
        next = 0;
        auto fail = [&](size_t index, const std::string& message)
        {
            if (error)
                *error = "input script " + name + ": step " + std::to_string(index) + ": " + message;
            steps.clear();
            return false;
        };
        if (!document.is_array())
        {
            if (error)
                *error = "input script " + name + ": expected a list of steps";
            return false;
        }
        for (size_t i = 0; i < document.size(); ++i)
        {
            const auto& item = document[i];
            if (!item.is_object())
                return fail(i, "each step is an object");
            if (!item.contains("t") || !item["t"].is_number() || item["t"].get<double>() < 0.0)
                return fail(i, "\"t\" must be a number of seconds, 0 or more");
            Step step;
            step.Time = item["t"].get<double>();
            int kinds = (item.contains("joystick") ? 1 : 0) + (item.contains("pointer") ? 1 : 0) + (item.contains("key") ? 1 : 0) +
                        (item.contains("text") ? 1 : 0);
            if (kinds != 1)
                return fail(i, "a step has exactly one of \"joystick\", \"pointer\", \"key\" or \"text\"");
            for (const auto& [key, value] : item.items())
            {
                static const char* known[] = {"t", "joystick", "pointer", "x", "y", "id", "key", "action", "text"};
                const std::string& name = key;  // the browser build's clang 14 cannot capture a structured binding
                if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return name == k; }))
                    return fail(i, "unknown key \"" + key + "\"");
            }
            if (item.contains("joystick"))
            {
                const auto& axes = item["joystick"];
                if (!axes.is_array() || axes.size() != 2 || !axes[0].is_number() || !axes[1].is_number())
                    return fail(i, "\"joystick\" must be [x, y] with numbers in -1..1");
                step.Type = Kind::Stick;
                step.Value = {axes[0].get<float>(), axes[1].get<float>()};
                if (std::abs(step.Value.x) > 1.0f || std::abs(step.Value.y) > 1.0f)
                    return fail(i, "\"joystick\" axes must lie in -1..1");
            }
            else if (item.contains("pointer"))
            {
                const auto& phase = item["pointer"];
                if (!phase.is_string() || (phase != "down" && phase != "move" && phase != "up"))
                    return fail(i, "\"pointer\" must be one of \"down\", \"move\", \"up\"");
                if (!item.contains("x") || !item["x"].is_number() || !item.contains("y") || !item["y"].is_number())
                    return fail(i, "a pointer step needs numeric \"x\" and \"y\" in window pixels");
                step.Type = Kind::Pointer;
                step.Phase = phase == "down" ? PointerPhase::Down : (phase == "move" ? PointerPhase::Move : PointerPhase::Up);
                step.Value = {item["x"].get<float>(), item["y"].get<float>()};
                if (item.contains("id"))
                {
                    if (!item["id"].is_number_integer())
                        return fail(i, "\"id\" must be a whole number");
                    step.PointerId = item["id"].get<int>();
                }
            }
            else if (item.contains("text"))
            {
                if (!item["text"].is_string())
                    return fail(i, "\"text\" must be a string of typed characters");
                step.Type = Kind::Text;
                step.Key = item["text"].get<std::string>();
            }
            else
            {
                if (!item["key"].is_string() || item["key"].get<std::string>().empty())
                    return fail(i, "\"key\" must name a key, e.g. \"F11\"");
                step.Type = Kind::Key;
                step.Key = item["key"].get<std::string>();
                if (item.contains("action"))
                {
                    const auto& action = item["action"];
                    if (action == "down")
                        step.KeyAction = 1;
                    else if (action == "up")
                        step.KeyAction = 2;
                    else if (action != "tap")
                        return fail(i, "\"action\" must be \"tap\", \"down\" or \"up\"");
                }
            }
            steps.push_back(step);
        }
        std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.Time < b.Time; });
        return true;
    }

    void InputScript::Poll(Input& input, double unscaledTime)
    {
        // A tapped key is released on the frame after its press.
        for (const auto& key : pendingReleases)
            input.PushKey(key, false);
        pendingReleases.clear();
        while (next < steps.size() && steps[next].Time <= unscaledTime + 1e-9)
        {
            const Step& step = steps[next++];
            switch (step.Type)
            {
            case Kind::Stick:
                input.SetStick(step.Value);
                break;
            case Kind::Pointer:
                input.PushPointer(step.Phase, step.Value, step.PointerId);
                break;
            case Kind::Key:
                if (step.KeyAction != 2)
                    input.PushKey(step.Key, true);
                if (step.KeyAction == 0)
                    pendingReleases.push_back(step.Key);
                if (step.KeyAction == 2)
                    input.PushKey(step.Key, false);
                break;
            case Kind::Text:
                input.PushText(step.Key);
                break;
            }
        }
    }
}
