#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace Engine
{
    namespace
    {
        // A missing key is fine and yields the fallback; a key that is present must hold a finite
        // number. On failure out keeps its old value, so callers must check the result.
        bool Number(const nlohmann::json& object, const char* key, float fallback, float& out)
        {
            if (!object.contains(key))
                return out = fallback, true;
            // The finite check runs on the float, not the stored double, so a number such as 1e300
            // that has no finite float value is refused too.
            if (!object[key].is_number() || !std::isfinite(object[key].get<float>()))
                return false;
            out = object[key].get<float>();
            return true;
        }

        // Matching is exact and case-sensitive: "Float" or an empty string fails and leaves type
        // alone.
        bool ParseType(const std::string& text, AnimatorParameterType& type)
        {
            static const std::pair<const char*, AnimatorParameterType> names[] = {{"float", AnimatorParameterType::Float},
                                                                                  {"int", AnimatorParameterType::Int},
                                                                                  {"bool", AnimatorParameterType::Bool},
                                                                                  {"trigger", AnimatorParameterType::Trigger}};
            for (const auto& [name, value] : names)
                if (text == name)
                    return type = value, true;
            return false;
        }

        bool ParseMode(const std::string& text, AnimatorConditionMode& mode)
        {
            static const std::pair<const char*, AnimatorConditionMode> names[] = {
                {"true", AnimatorConditionMode::True},       {"false", AnimatorConditionMode::False},
                {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
                {"equals", AnimatorConditionMode::Equals},   {"notEquals", AnimatorConditionMode::NotEquals},
                {"trigger", AnimatorConditionMode::Trigger}};
            for (const auto& [name, value] : names)
                if (text == name)
                    return mode = value, true;
            return false;
        }

        // Decides which tests make sense for which parameter type. Equality is for ints alone; a
        // float can only be compared with greater or less.
        bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type)
        {
            switch (mode)
            {
            case AnimatorConditionMode::True:
            case AnimatorConditionMode::False:
                return type == AnimatorParameterType::Bool;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEquals:
                return type == AnimatorParameterType::Int;
            case AnimatorConditionMode::Trigger:
                return type == AnimatorParameterType::Trigger;
            }
            // Reached only by a mode value outside the enum, which then fits nothing.
            return false;
        }

        // A missing key and a value of the wrong type both come back as an empty string. Callers
        // therefore treat empty as "not given", and {"name": 5} is reported as a missing name.
        std::string String(const nlohmann::json& object, const char* key)
        {
            return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
        }
    }

    // Linear search that returns the first match. The loader refuses duplicate names in a layer,
    // so for loaded layers the match is the only one.
    int AnimatorLayer::FindState(const std::string& name) const
    {
        for (size_t i = 0; i < States.size(); ++i)
            if (States[i].Name == name)
                return static_cast<int>(i);
        return -1;
    }

    // Takes the hash that Animator::StringToHash gives for a name and returns a position in
    // Parameters. It reads the index, so it is only as fresh as the last RebuildIndex.
    int AnimatorController::FindParameter(int id) const
    {
        auto found = parameterIndex.find(id);
        return found == parameterIndex.end() ? -1 : found->second;
    }

    // Recomputes each parameter's Id from its name and maps that Id to its list position.
    // Parameters is public, so call this after adding, removing, renaming or reordering entries;
    // otherwise FindParameter answers from the old list.
    void AnimatorController::RebuildIndex()
    {
        parameterIndex.clear();
        for (size_t i = 0; i < Parameters.size(); ++i)
        {
            Parameters[i].Id = Animator::StringToHash(Parameters[i].Name);
            parameterIndex[Parameters[i].Id] = static_cast<int>(i);
        }
    }

    namespace
    {
        // The parts of a controller file, read in order: clips, then parameters, then each layer's
        // states and transitions (which name the clips and parameters). Each step fails with the
        // message FromJson reports.

        bool ReadClips(const nlohmann::json& json, const std::string& baseDirectory, AnimatorController& controller, std::string& error)
        {
            if (!json.contains("clips"))
                return true;
            if (!json["clips"].is_object())
                return error = "controller: \"clips\" must be an object of clip name to file or clip", false;
            for (const auto& [name, value] : json["clips"].items())
            {
                auto clip = std::make_shared<AnimationClip>();
                std::string clipError;
                bool ok;
                if (value.is_string())
                {
                    const std::string path =
                        baseDirectory.empty() ? value.get<std::string>() : baseDirectory + "/" + value.get<std::string>();
                    ok = AnimationClip::LoadFromFile(path, *clip, clipError);
                }
                else
                {
                    ok = AnimationClip::FromJson(value, *clip, clipError);
                }
                if (!ok)
                    return error = "controller clip '" + name + "': " + clipError, false;
                clip->Name = name;
                controller.Clips[name] = clip;
            }
            return true;
        }

        bool ReadParameter(const nlohmann::json& item, AnimatorController& controller, std::string& error)
        {
            AnimatorParameter parameter;
            parameter.Name = String(item, "name");
            if (parameter.Name.empty())
                return error = "controller parameter: needs a \"name\"", false;
            const std::string at = "controller parameter '" + parameter.Name + "'";
            if (!ParseType(String(item, "type"), parameter.Type))
                return error = at + ": type must be float, int, bool or trigger", false;
            for (const auto& existing : controller.Parameters)
                if (existing.Name == parameter.Name)
                    return error = at + ": declared twice", false;
            if (item.contains("default"))
            {
                const auto& value = item["default"];
                if (parameter.Type == AnimatorParameterType::Float && value.is_number())
                    parameter.DefaultFloat = value.get<float>();
                else if (parameter.Type == AnimatorParameterType::Int && value.is_number_integer())
                    parameter.DefaultInt = value.get<int>();
                else if (parameter.Type == AnimatorParameterType::Bool && value.is_boolean())
                    parameter.DefaultBool = value.get<bool>();
                else
                    return error = at + ": default " + value.dump() + " does not fit the type", false;
            }
            controller.Parameters.push_back(parameter);
            return true;
        }

        bool ReadParameters(const nlohmann::json& json, AnimatorController& controller, std::string& error)
        {
            if (!json.contains("parameters"))
                return true;
            if (!json["parameters"].is_array())
                return error = "controller: \"parameters\" must be a list", false;
            for (const auto& item : json["parameters"])
                if (!ReadParameter(item, controller, error))
                    return false;
            return true;
        }

        int FindParameterNamed(const AnimatorController& controller, const std::string& name)
        {
            for (size_t i = 0; i < controller.Parameters.size(); ++i)
                if (controller.Parameters[i].Name == name)
                    return static_cast<int>(i);
            return -1;
        }

        bool ReadMask(const nlohmann::json& item, const std::string& at, AnimatorLayer& layer, std::string& error)
        {
            if (!item.contains("mask"))
                return true;
            if (!item["mask"].is_array())
                return error = at + ": \"mask\" must be a list of bone names", false;
            for (const auto& bone : item["mask"])
            {
                if (!bone.is_string())
                    return error = at + ": \"mask\" must be a list of bone names", false;
                layer.Mask.push_back(bone.get<std::string>());
            }
            return true;
        }

        bool ReadStates(const nlohmann::json& item, const std::string& at, const AnimatorController& controller, AnimatorLayer& layer,
                        std::string& error)
        {
            if (!item.contains("states") || !item["states"].is_array() || item["states"].empty())
                return error = at + ": needs at least one state in \"states\"", false;
            for (const auto& stateJson : item["states"])
            {
                AnimatorState state;
                state.Name = String(stateJson, "name");
                if (state.Name.empty() || state.Name == AnimatorController::AnyStateName)
                    return error = at + ": every state needs a \"name\" (and \"" + AnimatorController::AnyStateName + "\" is taken)", false;
                if (layer.FindState(state.Name) >= 0)
                    return error = at + ": state '" + state.Name + "' declared twice", false;
                if (!Number(stateJson, "speed", 1.0f, state.Speed))
                    return error = at + " state '" + state.Name + "': \"speed\" must be a number", false;
                if (const std::string clip = String(stateJson, "clip"); !clip.empty())
                {
                    auto found = controller.Clips.find(clip);
                    if (found == controller.Clips.end())
                        return error = at + " state '" + state.Name + "': no clip named '" + clip + "' in \"clips\"", false;
                    state.Clip = found->second;
                }
                layer.States.push_back(std::move(state));
            }
            if (const std::string name = String(item, "defaultState"); !name.empty())
            {
                layer.DefaultState = layer.FindState(name);
                if (layer.DefaultState < 0)
                    return error = at + ": default state '" + name + "' does not exist", false;
            }
            return true;
        }

        bool ReadCondition(const nlohmann::json& conditionJson, const std::string& where, const AnimatorController& controller,
                           AnimatorTransition& transition, std::string& error)
        {
            AnimatorCondition condition;
            const std::string parameter = String(conditionJson, "parameter");
            condition.Parameter = FindParameterNamed(controller, parameter);
            if (condition.Parameter < 0)
                return error = where + ": condition names unknown parameter '" + parameter + "'", false;
            const std::string mode = String(conditionJson, "mode");
            if (!ParseMode(mode, condition.Mode))
                return error =
                           where + ": condition mode '" + mode + "' is not one of true, false, greater, less, equals, notEquals, trigger",
                       false;
            if (!ModeFits(condition.Mode, controller.Parameters[static_cast<size_t>(condition.Parameter)].Type))
                return error = where + ": mode '" + mode + "' does not fit parameter '" + parameter + "'", false;
            if (!Number(conditionJson, "threshold", 0.0f, condition.Threshold))
                return error = where + ": \"threshold\" must be a number", false;
            transition.Conditions.push_back(condition);
            return true;
        }

        bool ReadTransition(const nlohmann::json& transitionJson, const std::string& at, const AnimatorController& controller,
                            AnimatorLayer& layer, std::string& error)
        {
            AnimatorTransition transition;
            const std::string from = String(transitionJson, "from");
            const std::string to = String(transitionJson, "to");
            const std::string where = at + " transition '" + from + "' -> '" + to + "'";
            transition.From = from == AnimatorController::AnyStateName ? AnimatorTransition::AnyState : layer.FindState(from);
            if (from != AnimatorController::AnyStateName && transition.From < 0)
                return error = where + ": no state named '" + from + "'", false;
            transition.To = layer.FindState(to);
            if (transition.To < 0)
                return error = where + ": no state named '" + to + "'", false;
            if (!Number(transitionJson, "duration", 0.0f, transition.Duration) || transition.Duration < 0.0f)
                return error = where + ": \"duration\" must be a number of seconds, 0 or more", false;
            if (transitionJson.contains("exitTime"))
            {
                if (!Number(transitionJson, "exitTime", 1.0f, transition.ExitTime) || transition.ExitTime < 0.0f)
                    return error = where + ": \"exitTime\" must be a normalized time, 0 or more", false;
                transition.HasExitTime = true;
            }
            if (transitionJson.contains("canTransitionToSelf"))
                transition.CanTransitionToSelf =
                    transitionJson["canTransitionToSelf"].is_boolean() && transitionJson["canTransitionToSelf"].get<bool>();
            if (transitionJson.contains("conditions"))
            {
                if (!transitionJson["conditions"].is_array())
                    return error = where + ": \"conditions\" must be a list", false;
                for (const auto& conditionJson : transitionJson["conditions"])
                    if (!ReadCondition(conditionJson, where, controller, transition, error))
                        return false;
            }
            if (transition.Conditions.empty() && !transition.HasExitTime)
                return error = where + ": needs conditions or an exit time, or it would fire every frame", false;
            layer.Transitions.push_back(std::move(transition));
            return true;
        }

        bool ReadLayer(const nlohmann::json& item, AnimatorController& controller, std::string& error)
        {
            AnimatorLayer layer;
            layer.Name = String(item, "name");
            const std::string at = "controller layer '" + layer.Name + "'";
            if (!Number(item, "weight", 1.0f, layer.DefaultWeight))
                return error = at + ": \"weight\" must be a number", false;
            if (!ReadMask(item, at, layer, error) || !ReadStates(item, at, controller, layer, error))
                return false;
            if (item.contains("transitions"))
            {
                if (!item["transitions"].is_array())
                    return error = at + ": \"transitions\" must be a list", false;
                for (const auto& transitionJson : item["transitions"])
                    if (!ReadTransition(transitionJson, at, controller, layer, error))
                        return false;
            }
            controller.Layers.push_back(std::move(layer));
            return true;
        }
    }

    bool AnimatorController::FromJson(const nlohmann::json& json, const std::string& baseDirectory, AnimatorController& out,
                                      std::string& error)
    {
        if (!json.is_object())
            return error = "controller: expected an object", false;
        AnimatorController controller;
        if (!ReadClips(json, baseDirectory, controller, error) || !ReadParameters(json, controller, error))
            return false;
        controller.RebuildIndex();
        if (!json.contains("layers") || !json["layers"].is_array() || json["layers"].empty())
            return error = "controller: needs at least one layer in \"layers\"", false;
        for (const auto& item : json["layers"])
            if (!ReadLayer(item, controller, error))
                return false;
        out = std::move(controller);
        out.RebuildIndex();
        return true;
    }

    bool AnimatorController::LoadFromFile(const std::string& path, AnimatorController& out, std::string& error)
    {
        nlohmann::json json;
        std::string readError;
        if (!JsonFile::Read(path, json, readError))
            return error = "controller " + readError, false;
        const size_t slash = path.find_last_of('/');
        if (!FromJson(json, slash == std::string::npos ? std::string() : path.substr(0, slash), out, error))
        {
            error = path + ": " + error;
            return false;
        }
        return true;
    }
}
