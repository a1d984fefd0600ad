#pragma once

#include "engine/animation/BonePose.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine
{
    struct VectorKey
    {
        float Time = 0.0f;
        glm::vec3 Value{0.0f};
    };

    struct RotationKey
    {
        float Time = 0.0f;
        glm::quat Value{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // The keys of one bone; a channel without keys leaves that part of the pose alone.
    struct BoneTrack
    {
        std::string Bone;
        std::vector<VectorKey> Positions;
        std::vector<RotationKey> Rotations;
        std::vector<VectorKey> Scales;
    };

    // Keyframed local transforms per named bone. File format:
    // {"name": "Walk", "length": 1.0, "loop": true,
    //  "bones": {"LeftLeg": {"rotation": [{"time": 0, "value": [30, 0, 0]}, ...],   // Euler degrees or [x, y, z, w]
    //                        "position": [{"time": 0, "value": [0, 1, 0]}], "scale": [...]}}}
    class AnimationClip
    {
    public:
        std::string Name;
        float Length = 1.0f;
        bool Loop = false;
        std::vector<BoneTrack> Tracks;

        // Time in seconds, wrapped for a looping clip and clamped otherwise; keys are linear for
        // positions and scales and slerped for rotations.
        void SampleTrack(size_t track, float time, BonePose& pose) const;
        float WrapTime(float time) const;
        const BoneTrack* FindTrack(const std::string& bone) const;

        static bool FromJson(const nlohmann::json& json, AnimationClip& out, std::string& error);
        static bool LoadFromFile(const std::string& path, AnimationClip& out, std::string& error);
    };
}
