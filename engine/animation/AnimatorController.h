#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class AnimationClip;

    enum class AnimatorParameterType : int32_t
    {
        Float = 0,
        Int = 1,
        Bool = 2,
        Trigger = 3,
    };

    enum class AnimatorConditionMode : int32_t
    {
        True = 0,       // bool
        False = 1,      // bool
        Greater = 2,    // float or int
        Less = 3,       // float or int
        Equals = 4,     // int
        NotEquals = 5,  // int
        Trigger = 6,    // trigger, consumed when the transition fires
    };

    struct AnimatorParameter
    {
        std::string Name;
        int Id = 0;
        AnimatorParameterType Type = AnimatorParameterType::Float;
        float DefaultFloat = 0.0f;
        int DefaultInt = 0;
        bool DefaultBool = false;
    };

    struct AnimatorCondition
    {
        int Parameter = -1;  // index into the controller's parameters
        AnimatorConditionMode Mode = AnimatorConditionMode::True;
        float Threshold = 0.0f;
    };

    struct AnimatorTransition
    {
        static constexpr int AnyState = -1;
        int From = AnyState;
        int To = 0;
        float Duration = 0.0f;  // cross-fade seconds
        bool HasExitTime = false;
        float ExitTime = 1.0f;             // normalized time of the source state
        bool CanTransitionToSelf = false;  // any-state transitions only
        std::vector<AnimatorCondition> Conditions;
    };

    struct AnimatorState
    {
        std::string Name;
        std::shared_ptr<const AnimationClip> Clip;  // null: an empty state that holds the pose below it
        float Speed = 1.0f;
    };

    struct AnimatorLayer
    {
        std::string Name;
        float DefaultWeight = 1.0f;
        std::vector<std::string> Mask;  // bones whose subtrees the layer drives; empty drives all
        int DefaultState = 0;
        std::vector<AnimatorState> States;
        std::vector<AnimatorTransition> Transitions;

        int FindState(const std::string& name) const;
    };

    // Parameters, layers, states and transitions, shared by every Animator that plays it. File format:
    // {"clips": {"Idle": "Idle.clip.json", "Wave": {...inline clip...}},
    //  "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Jump", "type": "trigger"}],
    //  "layers": [{"name": "Base", "weight": 1, "mask": ["Spine"], "defaultState": "Idle",
    //              "states": [{"name": "Idle", "clip": "Idle", "speed": 1}],
    //              "transitions": [{"from": "Idle" or "Any State", "to": "Walk", "duration": 0.2, "exitTime": 0.9,
    //                               "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]}]}]}
    class AnimatorController
    {
    public:
        static constexpr const char* AnyStateName = "Any State";

        std::vector<AnimatorParameter> Parameters;
        std::vector<AnimatorLayer> Layers;
        std::map<std::string, std::shared_ptr<AnimationClip>> Clips;

        // -1 when no parameter has that hash.
        int FindParameter(int id) const;
        void RebuildIndex();

        // Clip paths are relative to baseDirectory.
        static bool FromJson(const nlohmann::json& json, const std::string& baseDirectory, AnimatorController& out, std::string& error);
        static bool LoadFromFile(const std::string& path, AnimatorController& out, std::string& error);

    private:
        std::unordered_map<int, int> parameterIndex;
    };
}
