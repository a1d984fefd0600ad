#include "engine/animation/AnimationClip.h"
#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Engine
{
    namespace
    {
        // A binary search, so the keys must be sorted by time. With keys at 0, 1 and 2, time 0.5
        // gives 1 and time 1 gives 2; 0 means before the first key and keys.size() means at or
        // after the last.
        template <class Key>
        size_t SegmentAfter(const std::vector<Key>& keys, float time)
        {
            // First key strictly later than time.
            return static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.Time; }) -
                                       keys.begin());
        }

        // Needs at least one key, which SampleTrack checks. Times outside the keys hold the
        // nearest end value. Between a key of 0 at time 0 and one of 10 at time 2, time 0.5 gives
        // 2.5.
        glm::vec3 SampleVector(const std::vector<VectorKey>& keys, float time)
        {
            const size_t next = SegmentAfter(keys, time);
            if (next == 0)
                return keys.front().Value;
            if (next == keys.size())
                return keys.back().Value;
            const VectorKey& a = keys[next - 1];
            const VectorKey& b = keys[next];
            const float span = b.Time - a.Time;
            // In sorted keys a.Time <= time < b.Time, so the span is positive; the test keeps
            // unsorted keys from causing a division by zero.
            return span <= 0.0f ? b.Value : glm::mix(a.Value, b.Value, (time - a.Time) / span);
        }

        glm::quat SampleRotation(const std::vector<RotationKey>& keys, float time)
        {
            const size_t next = SegmentAfter(keys, time);
            if (next == 0)
                return keys.front().Value;
            if (next == keys.size())
                return keys.back().Value;
            const RotationKey& a = keys[next - 1];
            const RotationKey& b = keys[next];
            const float span = b.Time - a.Time;
            // Slerp turns at a steady rate between the two rotations, and normalizing removes
            // rounding drift so the result stays a unit quaternion.
            return span <= 0.0f ? b.Value : glm::normalize(glm::slerp(a.Value, b.Value, (time - a.Time) / span));
        }

        // Accepts an array of exactly count numbers. On failure, out may already hold the leading
        // ones.
        bool ReadNumbers(const nlohmann::json& value, size_t count, float* out)
        {
            if (!value.is_array() || value.size() != count)
                return false;
            for (size_t i = 0; i < count; ++i)
            {
                if (!value[i].is_number())
                    return false;
                out[i] = value[i].get<float>();
                // A number such as 1e39 is valid JSON but too large for a float.
                if (!std::isfinite(out[i]))
                    return false;
            }
            return true;
        }

        // Appends the checked keys of one channel to out, with readValue deciding the value's
        // format. On failure, the keys before the bad one stay in out, so callers must discard it.
        template <class Key, class ReadValue>
        bool ReadKeys(const nlohmann::json& list, const std::string& where, float length, std::vector<Key>& out, std::string& error,
                      ReadValue readValue)
        {
            if (!list.is_array() || list.empty())
                return error = where + ": expected a non-empty list of keys", false;
            // Below any allowed time, so a first key at 0 passes the order check.
            float previous = -1.0f;
            for (size_t i = 0; i < list.size(); ++i)
            {
                const auto& key = list[i];
                const std::string at = where + " key " + std::to_string(i);
                if (!key.is_object() || !key.contains("time") || !key["time"].is_number())
                    return error = at + ": needs a \"time\" number", false;
                Key parsed;
                parsed.Time = key["time"].get<float>();
                // The small tolerance accepts a last key that rounding has put just past the end,
                // such as 1.00005 in a clip of length 1.
                if (!std::isfinite(parsed.Time) || parsed.Time < 0.0f || parsed.Time > length + 1e-4f)
                    return error = at + ": time " + key["time"].dump() + " is outside 0.." + std::to_string(length), false;
                // Equal times are allowed and make a step: from that time on, sampling uses the
                // later key.
                if (parsed.Time < previous)
                    return error = at + ": keys must be in time order", false;
                previous = parsed.Time;
                if (!key.contains("value") || !readValue(key["value"], parsed.Value))
                    return error = at + ": bad \"value\" " + (key.contains("value") ? key["value"].dump() : std::string("(missing)")),
                           false;
                out.push_back(parsed);
            }
            return true;
        }

        // Writes through &out.x, relying on x, y and z lying next to each other in glm::vec3.
        bool ReadVector(const nlohmann::json& value, glm::vec3& out) { return ReadNumbers(value, 3, &out.x); }

        // Three numbers are Euler angles in degrees; four are a quaternion in x, y, z, w order.
        bool ReadRotation(const nlohmann::json& value, glm::quat& out)
        {
            float numbers[4];
            if (ReadNumbers(value, 3, numbers))
            {
                out = glm::quat(glm::radians(glm::vec3(numbers[0], numbers[1], numbers[2])));
                return true;
            }
            if (!ReadNumbers(value, 4, numbers))
                return false;
            // The glm constructor takes w first, while the file stores it last.
            const glm::quat q(numbers[3], numbers[0], numbers[1], numbers[2]);
            const float length = glm::length(q);
            // A quaternion of almost zero length has no direction to normalize. Other lengths are
            // accepted: 0, 0, 0, 2 becomes the identity.
            if (length < 1e-6f)
                return false;
            out = q / length;
            return true;
        }
    }

    // Maps any time into the clip; a non-finite time or an empty clip gives 0. Without looping,
    // the time stops at either end.
    float AnimationClip::WrapTime(float time) const
    {
        if (!std::isfinite(time) || Length <= 0.0f)
            return 0.0f;
        if (!Loop)
            return std::clamp(time, 0.0f, Length);
        // fmod keeps the sign of the time, so negative results are moved up by one length: -0.25
        // in a clip of length 1 becomes 0.75. A time equal to Length wraps to 0.
        float wrapped = std::fmod(time, Length);
        return wrapped < 0.0f ? wrapped + Length : wrapped;
    }

    // A channel without keys leaves its part of the pose untouched, so the caller must fill the
    // pose beforehand. The track index is not checked.
    void AnimationClip::SampleTrack(size_t track, float time, BonePose& pose) const
    {
        const BoneTrack& keys = Tracks[track];
        const float t = WrapTime(time);
        if (!keys.Positions.empty())
            pose.Position = SampleVector(keys.Positions, t);
        if (!keys.Rotations.empty())
            pose.Rotation = SampleRotation(keys.Rotations, t);
        if (!keys.Scales.empty())
            pose.Scale = SampleVector(keys.Scales, t);
    }

    // Returns null when the clip does not move the bone. The pointer refers into Tracks and is
    // invalid once that vector reallocates.
    const BoneTrack* AnimationClip::FindTrack(const std::string& bone) const
    {
        for (const auto& track : Tracks)
            if (track.Bone == bone)
                return &track;
        return nullptr;
    }

    bool AnimationClip::FromJson(const nlohmann::json& json, AnimationClip& out, std::string& error)
    {
        if (!json.is_object())
            return error = "clip: expected an object", false;
        // Built in a local clip, so a rejected file leaves out as it was.
        AnimationClip clip;
        clip.Name = json.value("name", std::string());
        const std::string where = "clip '" + clip.Name + "'";
        // Written as a negated comparison so that NaN is rejected as well.
        if (!json.contains("length") || !json["length"].is_number() || !(json["length"].get<float>() > 0.0f) ||
            !std::isfinite(json["length"].get<float>()))
            return error = where + ": \"length\" must be a positive number of seconds", false;
        // Must be set before the bones are read, because ReadKeys checks key times against it.
        clip.Length = json["length"].get<float>();
        if (json.contains("loop"))
        {
            if (!json["loop"].is_boolean())
                return error = where + ": \"loop\" must be true or false", false;
            clip.Loop = json["loop"].get<bool>();
        }
        if (!json.contains("bones") || !json["bones"].is_object())
            return error = where + ": \"bones\" must be an object of bone name to channels", false;
        // nlohmann::json keeps object members sorted by key, so tracks come in order of bone name
        // and not in file order.
        for (const auto& [bone, channels] : json["bones"].items())
        {
            const std::string at = where + " bone '" + bone + "'";
            if (!channels.is_object())
                return error = at + ": expected an object of channels", false;
            BoneTrack track;
            track.Bone = bone;
            for (const auto& [channel, keys] : channels.items())
            {
                bool ok;
                if (channel == "rotation")
                    ok = ReadKeys(keys, at + " rotation", clip.Length, track.Rotations, error, ReadRotation);
                else if (channel == "position")
                    ok = ReadKeys(keys, at + " position", clip.Length, track.Positions, error, ReadVector);
                else if (channel == "scale")
                    ok = ReadKeys(keys, at + " scale", clip.Length, track.Scales, error, ReadVector);
                else
                    return error = at + ": unknown channel '" + channel + "' (rotation, position or scale)", false;
                if (!ok)
                    return false;
            }
            clip.Tracks.push_back(std::move(track));
        }
        out = std::move(clip);
        return true;
    }

    bool AnimationClip::LoadFromFile(const std::string& path, AnimationClip& out, std::string& error)
    {
        nlohmann::json json;
        std::string readError;
        if (!JsonFile::Read(path, json, readError))
            return error = "clip " + readError, false;
        if (!FromJson(json, out, error))
        {
            error = path + ": " + error;
            return false;
        }
        if (out.Name.empty())
            out.Name = path;
        return true;
    }
}
