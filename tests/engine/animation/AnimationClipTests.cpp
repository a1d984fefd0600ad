/*
 * Checks how animation clips are parsed from JSON and sampled into bone poses. Valid clips are
 * built from inline text and sampled at chosen times, covering keys, blends between them, looping
 * and holding the last frame. Broken ones must be refused with a message that names the problem.
 * Angles are recovered from the sampled quaternions, so the expected values can be written in
 * degrees.
 */
#include "engine/animation/AnimationClip.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Engine;
using nlohmann::json;

namespace
{
    // A turn by an angle about one axis stores the sine of half the angle on that axis and the
    // cosine in w. For 90 degrees both are about 0.7071, atan2 gives 45, and doubling gives 90.
    // The result is only meaningful when the rotation is about that axis alone.
    float AngleAbout(const glm::quat& q, int axis) { return glm::degrees(2.0f * std::atan2(q[axis], q.w)); }

    // A refused clip is a non-fatal failure, so the test continues with whatever the clip then
    // holds.
    AnimationClip Parse(const char* text)
    {
        AnimationClip clip;
        std::string error;
        EXPECT_TRUE(AnimationClip::FromJson(json::parse(text), clip, error)) << error;
        return clip;
    }
}

TEST(AnimationClip, SamplesAtKeysAndBetween)
{
    AnimationClip clip = Parse(R"({"name": "Swing", "length": 1.0, "loop": true, "bones": {"Leg": {
        "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [90, 0, 0]}, {"time": 1.0, "value": [0, 0, 0]}],
        "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 1.0, "value": [0, 3, 0]}]}}})");
    struct Case
    {
        float Time;
        float Angle;
        float Height;
    };
    // Keys, midpoints, loop wrap (1.25 == 0.25) and a negative time wrapping backwards.
    for (const Case c : {Case{0.0f, 0.0f, 1.0f}, Case{0.25f, 45.0f, 1.5f}, Case{0.5f, 90.0f, 2.0f}, Case{0.75f, 45.0f, 2.5f},
                         Case{1.25f, 45.0f, 1.5f}, Case{-0.25f, 45.0f, 2.5f}})
    {
        SCOPED_TRACE("t=" + std::to_string(c.Time));
        BonePose pose;
        // Track 0 is the clip's only bone. At 0.75 the rotation is halfway back from 90 to 0,
        // giving 45, and the height is 1 + 2 * 0.75 = 2.5. Time -0.25 must give the same pose.
        clip.SampleTrack(0, c.Time, pose);
        EXPECT_NEAR(AngleAbout(pose.Rotation, 0), c.Angle, 0.01f);
        EXPECT_NEAR(pose.Position.y, c.Height, 1e-4f);
        EXPECT_EQ(pose.Scale, glm::vec3(1.0f)) << "no scale keys: scale left alone";
    }

    clip.Loop = false;
    BonePose pose;
    // Time 2 lies past the length of 1, so the height must stay at 3, the value of the last key.
    clip.SampleTrack(0, 2.0f, pose);
    EXPECT_NEAR(pose.Position.y, 3.0f, 1e-4f) << "a one-shot clip holds its last frame";
}

TEST(AnimationClip, RotationsAreSlerpedAlongTheShortArc)
{
    // 170 degrees about Y, sampled a quarter of the way: slerp gives 42.5, a normalised lerp about 36.
    AnimationClip clip = Parse(R"({"length": 1, "bones": {"Head": {"rotation": [
        {"time": 0, "value": [0, 0, 0, 1]}, {"time": 1, "value": [0, 0.9961947, 0, 0.0871557]}]}}})");
    BonePose pose;
    clip.SampleTrack(0, 0.25f, pose);
    // Four numbers are a quaternion in x, y, z, w order. 0.9961947 and 0.0871557 are the sine and
    // cosine of 85 degrees, half of 170, and a quarter of 170 is 42.5.
    EXPECT_NEAR(AngleAbout(pose.Rotation, 1), 42.5f, 0.05f);
    EXPECT_NEAR(glm::length(pose.Rotation), 1.0f, 1e-5f);

    // -170 is stored as a quaternion on the other hemisphere; the blend must still take 20 degrees, not 340.
    AnimationClip wrap = Parse(R"({"length": 1, "bones": {"Head": {"rotation": [
        {"time": 0, "value": [0, 170, 0]}, {"time": 1, "value": [0, -170, 0]}]}}})");
    wrap.SampleTrack(0, 0.5f, pose);
    // The short way from 170 to -170 passes through 180. A quaternion and its negative are the
    // same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(pose.Rotation, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)))), 1.0f, 1e-4f);
}

TEST(AnimationClip, RejectsBrokenFilesWithAMessage)
{
    struct Case
    {
        const char* Json;
        const char* Expected;
    };
    // Each text is valid JSON, so the refusal comes from FromJson and not from the parser. The
    // misspelt "rotaton" is deliberate: an unknown channel must be an error, not ignored. Four
    // zeros have no length and so describe no rotation.
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"bones": {}})", "\"length\" must be a positive"},
        {R"({"length": -1, "bones": {}})", "\"length\" must be a positive"},
        {R"({"length": 1, "loop": "yes", "bones": {}})", "\"loop\" must be true or false"},
        {R"({"length": 1})", "\"bones\" must be an object"},
        {R"({"length": 1, "bones": {"Leg": {"rotaton": []}}})", "unknown channel 'rotaton'"},
        {R"({"length": 1, "bones": {"Leg": {"rotation": []}}})", "bone 'Leg' rotation: expected a non-empty list"},
        {R"({"length": 1, "bones": {"Leg": {"rotation": [{"time": 0.5, "value": [0,0,0]}, {"time": 0.2, "value": [0,0,0]}]}}})",
         "time order"},
        {R"({"length": 1, "bones": {"Leg": {"position": [{"time": 3, "value": [0,0,0]}]}}})", "outside 0..1"},
        {R"({"length": 1, "bones": {"Leg": {"position": [{"time": 0, "value": [0,"x",0]}]}}})", "position key 0: bad \"value\""},
        {R"({"length": 1, "bones": {"Leg": {"rotation": [{"time": 0, "value": [0,0,0,0]}]}}})", "bad \"value\""},
        {R"({"length": 1, "bones": {"Leg": {"scale": [{"value": [1,1,1]}]}}})", "needs a \"time\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Json);
        AnimationClip clip;
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(json::parse(c.Json), clip, error));
        // Only a part of the message is compared, so its surrounding wording can change without
        // breaking the table.
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
    AnimationClip clip;
    std::string error;
    // Loading from a path must report a missing file through the same error string.
    EXPECT_FALSE(AnimationClip::LoadFromFile("/nonexistent/Walk.clip.json", clip, error));
    EXPECT_NE(error.find("file not found"), std::string::npos) << error;
}
