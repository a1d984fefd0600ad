#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerCache.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

using namespace Engine;
using nlohmann::json;

namespace
{
    // Twenty steps make one second of clip time at speed 1. The expected angles and times below
    // are worked out from this step, so changing it means working them out again.
    constexpr float Frame = 0.05f;

    // Recovers the signed angle from the half-angle form of a quaternion, x = sin(a/2) and w =
    // cos(a/2). This holds only for turns purely about X, and the clips here use no other axis.
    // For 60 degrees x is 0.5 and w is 0.866, and twice their arc tangent is 60 again.
    float AngleX(const GameObject& bone)
    {
        return glm::degrees(2.0f * std::atan2(bone.GetTransform().LocalRotation().x, bone.GetTransform().LocalRotation().w));
    }

    // A clip holding LeftLeg and LeftArm at fixed angles about X.
    json Hold(float leg, float arm, float length = 1.0f, bool loop = true)
    {
        // Equal keys at both ends keep the angle the same at any clip time, so a test need not
        // care how far the clip has run.
        auto keys = [&](float angle) {
            return json::array({{{"time", 0}, {"value", {angle, 0, 0}}}, {{"time", length}, {"value", {angle, 0, 0}}}});
        };
        return {{"length", length},
                {"loop", loop},
                {"bones", {{"LeftLeg", {{"rotation", keys(leg)}}}, {"LeftArm", {{"rotation", keys(arm)}}}}}};
    }

    // Writes conditions but no exit time, so the Jump to Idle entry in ControllerJson, which
    // leaves on time alone, is spelled out by hand.
    json Transition(const char* from, const char* to, json conditions, float duration = 0.0f)
    {
        return {{"from", from}, {"to", to}, {"duration", duration}, {"conditions", conditions}};
    }

    // The threshold is written for bool and trigger modes too, where it stays 0 and the parser has
    // to accept it.
    json Condition(const char* parameter, const char* mode, float threshold = 0.0f)
    {
        return {{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}};
    }

    // crossFade is the duration of Idle to Walk only; the other transitions made by the helper
    // have duration 0, so one step shows the full target pose. The rejection test reaches into
    // this document by index, so the first state, the first transition and the first two
    // parameters must keep their places.
    json ControllerJson(float crossFade = 0.0f)
    {
        // The one clip that moves: 90 degrees in one second without looping, so the leg angle
        // doubles as a clock.
        json swing = {
            {"length", 1.0},
            {"loop", false},
            {"bones", {{"LeftLeg", {{"rotation", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {90, 0, 0}}}}}}}}}};
        // Idle and Armed both keep the leg at 0, so only the state name or the arm at 20 tells
        // them apart. Wave turns the leg to 45 as well as the arm to -90, which gives the Spine
        // mask something to hold back.
        return {{"clips",
                 {{"Idle", Hold(0, 0)},
                  {"Walk", Hold(60, 0)},
                  {"Run", Hold(90, 0)},
                  {"Jump", Hold(30, 0, 0.5f, false)},
                  {"Crouch", Hold(-20, 0)},
                  {"Fall", Hold(10, 0)},
                  {"Armed", Hold(0, 20)},
                  {"Wave", Hold(45, -90)},
                  {"Swing", swing}}},
                {"parameters",
                 {{{"name", "Speed"}, {"type", "float"}},
                  {{"name", "Grounded"}, {"type", "bool"}, {"default", true}},
                  {{"name", "Crouch"}, {"type", "bool"}},
                  {{"name", "Weapon"}, {"type", "int"}},
                  {{"name", "Jump"}, {"type", "trigger"}},
                  {{"name", "Test"}, {"type", "bool"}}}},
                {"layers",
                 {{{"name", "Base"},
                   {"defaultState", "Idle"},
                   {"states",
                    {{{"name", "Idle"}, {"clip", "Idle"}},
                     {{"name", "Walk"}, {"clip", "Walk"}},
                     {{"name", "Run"}, {"clip", "Run"}},
                     {{"name", "Jump"}, {"clip", "Jump"}},
                     {{"name", "Crouch"}, {"clip", "Crouch"}},
                     {{"name", "Fall"}, {"clip", "Fall"}},
                     {{"name", "Armed"}, {"clip", "Armed"}},
                     {{"name", "Swing"}, {"clip", "Swing"}, {"speed", 0.5}}}},
                   {"transitions",
                    {Transition("Idle", "Walk", {Condition("Speed", "greater", 0.1f)}, crossFade),
                     Transition("Walk", "Idle", {Condition("Speed", "less", 0.1f)}),
                     Transition("Walk", "Run", {Condition("Speed", "greater", 2.0f)}),
                     Transition("Idle", "Armed", {Condition("Weapon", "equals", 2)}),
                     Transition("Idle", "Crouch", {Condition("Crouch", "true")}),
                     Transition("Crouch", "Idle", {Condition("Crouch", "false")}),
                     Transition("Any State", "Jump", {Condition("Jump", "trigger")}),
                     Transition("Any State", "Fall", {Condition("Grounded", "false")}),
                     Transition("Idle", "Swing", {Condition("Test", "true")}),
                     {{"from", "Jump"}, {"to", "Idle"}, {"exitTime", 1.0}}}}},
                  {{"name", "UpperBody"}, {"weight", 0.0}, {"mask", {"Spine"}}, {"states", {{{"name", "Wave"}, {"clip", "Wave"}}}}}}}};
    }

    // EXPECT_TRUE and not ASSERT_TRUE, since gtest's fatal asserts need a function that returns
    // void.
    std::shared_ptr<AnimatorController> MakeController(float crossFade = 0.0f)
    {
        auto controller = std::make_shared<AnimatorController>();
        std::string error;
        EXPECT_TRUE(AnimatorController::FromJson(ControllerJson(crossFade), "", *controller, error)) << error;
        return controller;
    }

    // Sets parameters in Update, as gameplay code would; the animator must see them the same frame.
    class Driver : public Component
    {
    public:
        std::function<void()> Action;
        void Update() override
        {
            // Runs the action once and then drops it. The lambdas capture locals by reference, so
            // none may stay behind to be called after its scope has ended.
            if (Action)
                Action();
            Action = nullptr;
        }
    };

    class AnimatorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Log entries outlive a single test; clearing them lets the count checks start from
            // zero.
            Log::SetEcho(false);
            Log::ClearEntries();
            hero = world.CreateGameObject("Hero");
            hips = Child(hero, "Hips");
            leftLeg = Child(hips, "LeftLeg");
            // LeftArm hangs under Spine but LeftLeg hangs from Hips, so a mask on Spine takes in
            // the arm and leaves out the leg.
            spine = Child(hips, "Spine");
            leftArm = Child(spine, "LeftArm");
            animator = hero->AddComponent<Animator>();
            // Added after the Animator, so the one-frame cases do not rest on the Driver having
            // been added first.
            driver = hero->AddComponent<Driver>();
        }

        GameObject* Child(GameObject* parent, const char* name)
        {
            GameObject* child = world.CreateGameObject(name);
            child->GetTransform().SetParent(&parent->GetTransform(), false);
            return child;
        }

        // Goes through World::Step, so Driver and Animator run in the engine's own order and not
        // one picked by the test.
        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
                world.Step(Frame);
        }

        World world;
        GameObject *hero, *hips, *leftLeg, *spine, *leftArm;
        Animator* animator;
        Driver* driver;
    };
}

TEST_F(AnimatorTest, ParametersDriveTransitions)
{
    struct Case
    {
        const char* Name;
        std::function<void(Animator&)> Set;
        // Cases that expect no change run two or three frames, so a late transition would show as
        // well.
        int Frames;
        const char* State;
        float LegAngle;
    };
    // A Speed of 3 passes both the 0.1 and the 2.0 threshold, yet a frame takes only one
    // transition: Walk at 60 degrees after the first frame, Run at 90 after the second.
    const Case cases[] = {
        {"float over threshold", [](Animator& a) { a.SetFloat("Speed", 1.0f); }, 1, "Walk", 60.0f},
        {"float under threshold", [](Animator& a) { a.SetFloat("Speed", 0.05f); }, 3, "Idle", 0.0f},
        {"one transition per frame", [](Animator& a) { a.SetFloat("Speed", 3.0f); }, 1, "Walk", 60.0f},
        {"then the next", [](Animator& a) { a.SetFloat("Speed", 3.0f); }, 2, "Run", 90.0f},
        {"int equals", [](Animator& a) { a.SetInteger("Weapon", 2); }, 1, "Armed", 0.0f},
        {"int not equal", [](Animator& a) { a.SetInteger("Weapon", 1); }, 2, "Idle", 0.0f},
        {"bool true", [](Animator& a) { a.SetBool("Crouch", true); }, 1, "Crouch", -20.0f},
        {"bool false from any state", [](Animator& a) { a.SetBool("Grounded", false); }, 1, "Fall", 10.0f},
        {"trigger from any state", [](Animator& a) { a.SetTrigger("Jump"); }, 1, "Jump", 30.0f},
        {"by hash", [](Animator& a) { a.SetFloat(Animator::StringToHash("Speed"), 1.0f); }, 1, "Walk", 60.0f},
        {"wrong type is ignored", [](Animator& a) { a.SetBool("Speed", true); }, 2, "Idle", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // SetController has to start over from the default state. Armed, for one, has no
        // transition back to Idle, so "int not equal" could not end in Idle if the state of the
        // case before it lived on.
        animator->SetController(MakeController());
        driver->Action = [&] { c.Set(*animator); };
        Steps(c.Frames);
        EXPECT_EQ(animator->CurrentStateName(0), c.State);
        EXPECT_NEAR(AngleX(*leftLeg), c.LegAngle, 0.01f);
    }
    // Only the last case sets Speed as a bool, and the Driver does so in just the first of its two
    // frames, so one entry is expected.
    EXPECT_EQ(Log::CountContaining("parameter 'Speed' is a float, not a bool"), 1);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnce)
{
    animator->SetController(MakeController());
    // Set outside a frame, so the trigger has to wait for the next Step to be used.
    animator->SetTrigger("Jump");
    Steps(1);
    EXPECT_EQ(animator->CurrentStateName(0), "Jump");
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Jump")));
    // Half a second is ten frames; the eleventh leaves room for rounding in the summed time.
    Steps(11);  // the half-second jump ends on its exit time
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    // A trigger that was still set would take the Any State transition back into Jump.
    Steps(20);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle") << "the trigger fired again";

    // Reset before it is used: nothing happens.
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    Steps(2);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

TEST_F(AnimatorTest, CrossFadeBlendsBetweenClips)
{
    animator->SetController(MakeController(0.2f));
    animator->SetFloat("Speed", 1.0f);
    Steps(2);  // 0.1 of a 0.2 s fade from 0 to 60 degrees
    EXPECT_TRUE(animator->IsInTransition(0));
    // The target counts as the current state while the fade is still running.
    EXPECT_EQ(animator->CurrentStateName(0), "Walk");
    EXPECT_NEAR(AngleX(*leftLeg), 30.0f, 0.5f);
    // Three frames are 0.15 of 0.2 s, so 0.75 of the way: 0.75 * 60 = 45.
    Steps(1);
    EXPECT_NEAR(AngleX(*leftLeg), 45.0f, 0.5f);
    // Five frames make 0.25 s, past the end of the fade, so Walk alone sets the pose.
    Steps(2);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(AngleX(*leftLeg), 60.0f, 0.01f);
}

TEST_F(AnimatorTest, UpperBodyLayerOverridesOnlyBonesUnderSpine)
{
    animator->SetController(MakeController());
    struct Case
    {
        float Weight;
        float Arm;
    };
    // The base layer holds the arm at 0, so the result is weight * -90. Going from 1 back to 0.5
    // also shows that the blend starts from the base pose and not from the -90 left by the frame
    // before.
    for (const Case c : {Case{0.0f, 0.0f}, Case{1.0f, -90.0f}, Case{0.5f, -45.0f}})
    {
        SCOPED_TRACE("weight " + std::to_string(c.Weight));
        animator->SetLayerWeight(1, c.Weight);
        Steps(1);
        EXPECT_NEAR(AngleX(*leftArm), c.Arm, 0.01f);
        EXPECT_NEAR(AngleX(*leftLeg), 0.0f, 0.01f) << "Wave's leg keys leaked through the mask";
    }
    // UpperBody names no default state, yet its only state must be playing.
    EXPECT_EQ(animator->CurrentStateName(1), "Wave");
}

TEST_F(AnimatorTest, SpeedMultipliesStateSpeed)
{
    animator->SetController(MakeController());
    animator->SetBool("Test", true);
    Steps(1);  // into Swing, whose clock already ran 0.025 s this frame
    // Fatal, because the clock values below mean nothing in another state.
    ASSERT_EQ(animator->CurrentStateName(0), "Swing");
    animator->SetSpeed(2.0f);  // times the state's 0.5: one clip second per real second
    // The clock reaches 0.025 + 5 * 0.05 * 2 * 0.5 = 0.275 s. The clip is one second long, so that
    // is also the normalized time, and the leg stands at 0.275 * 90 = 24.75 degrees.
    Steps(5);
    EXPECT_NEAR(animator->CurrentNormalizedTime(0), 0.275f, 1e-4f);
    EXPECT_NEAR(AngleX(*leftLeg), 24.75f, 0.05f);
    // Speed 0 must freeze the pose where it is, not send it back to the start of the clip.
    animator->SetSpeed(0.0f);
    Steps(5);
    EXPECT_NEAR(AngleX(*leftLeg), 24.75f, 0.05f);
}

TEST_F(AnimatorTest, RigWeightRagdollAndBlendShapes)
{
    animator->SetController(MakeController());
    auto aim = std::make_shared<AnimationClip>();
    std::string error;
    ASSERT_TRUE(AnimationClip::FromJson(Hold(0, 80), *aim, error)) << error;
    // With the leg track gone, the leg angles checked below come from Idle and not from the rig
    // pose.
    std::erase_if(aim->Tracks, [](const BoneTrack& track) { return track.Bone == "LeftLeg"; });  // arm only
    animator->SetRigPose(aim);
    // The rig pose is blended over the result of the layers: halfway from Idle's 0 to 80 is 40.
    animator->SetRigWeight(0.5f);
    Steps(1);
    EXPECT_NEAR(AngleX(*leftArm), 40.0f, 0.01f);
    animator->SetRigWeight(7.0f);  // clamped
    Steps(1);
    EXPECT_NEAR(AngleX(*leftArm), 80.0f, 0.01f);

    animator->SetRagdoll(true);
    // An angle no clip holds, so if it survives three frames the animator has kept its hands off
    // the bone.
    leftLeg->GetTransform().SetLocalEulerAngles(glm::vec3(33.0f, 0.0f, 0.0f));
    Steps(3);
    EXPECT_NEAR(AngleX(*leftLeg), 33.0f, 0.01f) << "the animator wrote a bone while rag-dolled";
    animator->SetRagdoll(false);
    // One frame is enough for the animator to take the leg back to Idle's angle.
    Steps(1);
    EXPECT_NEAR(AngleX(*leftLeg), 0.0f, 0.01f);

    animator->SetBlendShapeWeight("Smile", 0.25f);
    // Weights are clamped to 1 when set, and no step is needed before reading them back.
    animator->SetBlendShapeWeight("Blink", 3.0f);
    EXPECT_EQ(animator->GetBlendShapeWeight("Smile"), 0.25f);
    EXPECT_EQ(animator->GetBlendShapeWeight("Blink"), 1.0f);
    EXPECT_EQ(animator->GetBlendShapeWeight("Frown"), 0.0f);
    // Asking for the unset "Frown" gave 0 and must not have added an entry.
    EXPECT_EQ(animator->BlendShapeWeights().size(), 2u);
}

// No clip has a track for Hips, and the leg tracks hold rotation only. The animator must write
// just what a clip animates, so gameplay can own the rest.
TEST_F(AnimatorTest, LeavesUnanimatedBonesAndChannelsAlone)
{
    hips->GetTransform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    leftLeg->GetTransform().SetLocalPosition(glm::vec3(0.2f, -0.5f, 0.0f));
    animator->SetController(MakeController());
    hips->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 45.0f, 0.0f));  // gameplay turns the hips
    Steps(2);
    EXPECT_NEAR(hips->GetTransform().LocalEulerAngles().y, 45.0f, 0.01f);
    EXPECT_EQ(leftLeg->GetTransform().LocalPosition(), glm::vec3(0.2f, -0.5f, 0.0f));

    animator->SetFloat("Nope", 1.0f);
    animator->SetFloat("Nope", 2.0f);
    // Two calls with the same unknown name leave one entry, so a call made every frame does not
    // flood the log.
    EXPECT_EQ(Log::CountContaining("has no parameter with hash"), 1);
}

TEST(AnimatorController, RejectsBrokenFilesWithAMessage)
{
    struct Case
    {
        const char* Name;
        std::function<void(json&)> Break;
        // A part of the message, so the wording around it can change without breaking the test.
        const char* Expected;
    };
    // Index 0 in transitions is Idle to Walk with its Speed condition; parameters 0 and 1 are
    // Speed, a float, and Grounded, a bool. That is why the mode "true" and the default "yes" do
    // not fit.
    const Case cases[] = {
        {"no layers", [](json& j) { j.erase("layers"); }, "at least one layer"},
        {"unknown clip", [](json& j) { j["layers"][0]["states"][0]["clip"] = "Dance"; }, "no clip named 'Dance'"},
        {"unknown default state", [](json& j) { j["layers"][0]["defaultState"] = "Sleep"; }, "default state 'Sleep'"},
        {"unknown target", [](json& j) { j["layers"][0]["transitions"][0]["to"] = "Fly"; }, "no state named 'Fly'"},
        {"unknown parameter", [](json& j) { j["layers"][0]["transitions"][0]["conditions"][0]["parameter"] = "Speeed"; },
         "unknown parameter 'Speeed'"},
        {"mode does not fit", [](json& j) { j["layers"][0]["transitions"][0]["conditions"][0]["mode"] = "true"; },
         "does not fit parameter 'Speed'"},
        {"unknown mode", [](json& j) { j["layers"][0]["transitions"][0]["conditions"][0]["mode"] = "bigger"; }, "mode 'bigger'"},
        {"never-ending transition", [](json& j) { j["layers"][0]["transitions"][0]["conditions"] = json::array(); },
         "needs conditions or an exit time"},
        {"bad parameter type", [](json& j) { j["parameters"][0]["type"] = "string"; }, "type must be"},
        {"bad default", [](json& j) { j["parameters"][1]["default"] = "yes"; }, "does not fit the type"},
        {"broken clip", [](json& j) { j["clips"]["Idle"].erase("length"); }, "controller clip 'Idle'"},
        {"missing clip file", [](json& j) { j["clips"]["Idle"] = "Idle.clip.json"; }, "file not found"},
        {"state named like any state", [](json& j) { j["layers"][0]["states"][0]["name"] = "Any State"; }, "is taken"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A new document for each case, so exactly one thing is broken at a time.
        json document = ControllerJson();
        c.Break(document);
        AnimatorController controller;
        std::string error;
        // Clips are inline objects except in "missing clip file", which puts a file name in place
        // of one; the directory does not exist, so that lookup fails.
        EXPECT_FALSE(AnimatorController::FromJson(document, "/nonexistent", controller, error));
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
}

// Runs the same swing twice, posing every frame and then every second frame, and compares the
// angles frame by frame.
TEST_F(AnimatorTest, AnEvaluationIntervalPosesEveryNthFrameAndCatchesUpOnTime)
{
    auto swingAngles = [&](int interval)
    {
        // The new controller takes the second run back to Idle with Test false, so both runs enter
        // Swing from the same start.
        animator->SetController(MakeController());
        animator->SetEvaluationInterval(interval);
        driver->Action = [&] { animator->SetBool("Test", true); };
        std::vector<float> angles;
        for (int i = 0; i < 9; ++i)
        {
            Steps(1);
            angles.push_back(AngleX(*leftLeg));
        }
        return angles;
    };
    const std::vector<float> every = swingAngles(1);
    const std::vector<float> half = swingAngles(2);
    int posed = 0;
    // Starts at 1 because a pose is recognised by its change from the frame before. The leg turns
    // 0.05 * 0.5 * 90 = 2.25 degrees a frame, far above the 1e-4 limit.
    for (size_t i = 1; i < half.size(); ++i)
    {
        if (std::abs(half[i] - half[i - 1]) < 1e-4f)
            continue;  // a skipped frame keeps the last pose
        ++posed;
        EXPECT_NEAR(half[i], every[i], 0.01f) << "frame " << i << ": a pose catches up on the skipped time";
    }
    // Eight comparisons at an interval of 2 give about four poses; the range leaves open which
    // frame the animator starts on.
    EXPECT_GE(posed, 3);
    EXPECT_LE(posed, 5);
}

TEST(AnimatorControllerCacheTest, LoadsAFileOnceAndRetriesOneThatFailed)
{
    const auto folder = std::filesystem::temp_directory_path() / ("animator-cache-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Unit.controller.json").string();
    AnimatorControllerCache cache;
    std::string error;
    EXPECT_EQ(cache.Load(path, error), nullptr);
    EXPECT_NE(error.find("not found"), std::string::npos) << error;

    std::ofstream(path) << ControllerJson().dump();
    error.clear();
    auto first = cache.Load(path, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(first->Clips.contains("Walk"));
    // A spawned copy shares what the first one read, even once the file is gone.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(cache.Load(path, error), first);
}

// With no frame drawn the states keep time but the bones wait; whoever reads them (or a rag-doll
// taking over when the animator is switched off) gets the pose a drawn world would have shown.
TEST_F(AnimatorTest, AWorldThatDrawsNothingPosesTheBonesOnlyWhenTheyAreRead)
{
    struct Case
    {
        const char* name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"flushed", [&] { animator->FlushPose(); }},
        {"flushed through a bone", [&] { Animator::FlushPoseOf(leftLeg->GetTransform()); }},
        {"switched off", [&] { animator->SetEnabled(false); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        animator->SetEnabled(true);
        leftLeg->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        animator->SetController(MakeController());
        driver->Action = [&] { animator->SetBool("Test", true); };
        world.SetDrawsFrames(false);
        Steps(8);
        EXPECT_EQ(animator->CurrentStateName(0), "Swing") << "the states move on";
        EXPECT_TRUE(animator->PoseIsStale());
        EXPECT_NEAR(AngleX(*leftLeg), 0.0f, 1e-4f) << "no pose is written";
        c.read();
        EXPECT_FALSE(animator->PoseIsStale());
        // The swing runs at half speed from 0 to 90 degrees over 1 s: 8 frames of 0.05 s, 18 degrees.
        EXPECT_NEAR(AngleX(*leftLeg), 18.0f, 0.5f);
        world.SetDrawsFrames(true);
    }
    animator->SetEnabled(true);
    Steps(1);
    EXPECT_FALSE(animator->PoseIsStale()) << "a drawn frame poses at once";
}
