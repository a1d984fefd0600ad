#include "game/motion/dynamics/DynamicPreset.h"
#include "game/motion/dynamics/FloatDynamicHandler.h"
#include "game/motion/dynamics/QuaternionDynamicHandler.h"
#include "game/motion/dynamics/SecondOrderDynamics.h"
#include "game/motion/dynamics/Vector3DynamicHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Veltrix::ProceduralEasing::Dynamics;

namespace
{
    // The step of one 60 Hz frame, short enough to run as a single sub-step with most presets
    // here; the longer steps in the tests below are there to force splitting.
    constexpr float Frame = 1.0f / 60.0f;

    // Sets the fields directly, so the range checks of FromJson do not apply to these presets.
    std::shared_ptr<const DynamicPreset> Preset(float f, float z, float r)
    {
        auto preset = std::make_shared<DynamicPreset>();
        preset->f = f;
        preset->z = z;
        preset->r = r;
        return preset;
    }

    // Summary of one run. Peak starts far below any output so that the first sample replaces it,
    // and PeakTime is the first frame to reach the highest value, because equal later samples do
    // not count.
    struct StepResponse
    {
        float Peak = -1e9f;
        float PeakTime = 0.0f;
        float AtOneSecond = 0.0f;
        bool Overshot = false;
        bool Monotonic = true;
    };

    // A unit step from 0 followed for `seconds` at 60 frames a second.
    StepResponse UnitStep(float f, float z, float r, float seconds = 3.0f)
    {
        FloatSecondOrderDynamics dynamics(f, z, r, 0.0f);
        StepResponse result;
        float previous = 0.0f;
        int frames = static_cast<int>(std::lround(seconds * 60.0f));
        // Counting from 1 makes i / 60 the time after the update, so sample 60 is the output at
        // exactly one second.
        for (int i = 1; i <= frames; ++i)
        {
            float y = dynamics.Update(Frame, 1.0f, 0.0f);
            if (y > result.Peak)
            {
                result.Peak = y;
                result.PeakTime = static_cast<float>(i) * Frame;
            }
            if (i == 60)
                result.AtOneSecond = y;
            // The margins here and in the next check keep float rounding near the target from
            // counting as an overshoot or a step back.
            result.Overshot = result.Overshot || y > 1.0f + 1e-4f;
            result.Monotonic = result.Monotonic && y >= previous - 1e-6f;
            previous = y;
        }
        return result;
    }
}

TEST(SecondOrderDynamicsTest, CoefficientsFollowFrequencyDampingAndResponse)
{
    FloatSecondOrderDynamics dynamics(1.0f, 0.5f, 2.0f, 0.0f);
    const float pi = 3.1415927f;
    // The three coefficients are z / (pi f), 1 / (2 pi f)^2 and r z / (2 pi f). With these inputs
    // the first and third both come to about 0.159 and the second to 0.0253.
    EXPECT_NEAR(dynamics.K1(), 0.5f / pi, 1e-6f);
    EXPECT_NEAR(dynamics.K2(), 1.0f / (4.0f * pi * pi), 1e-6f);
    EXPECT_NEAR(dynamics.K3(), 2.0f * 0.5f / (2.0f * pi), 1e-6f);
    // The safety factor scales the whole stable step: 0.8 * (sqrt(4 k2 + k1^2) - k1).
    EXPECT_NEAR(dynamics.TCrit(), 0.1574f, 1e-4f);
    EXPECT_GT(dynamics.TCrit(), Frame) << "one sub-step per 60 Hz frame";
}

TEST(SecondOrderDynamicsTest, UnitStepResponses)
{
    struct Case
    {
        const char* Name;
        float F, Z, R;
        float Peak, PeakTime, AtOneSecond;  // NaN: not checked
        bool Overshoots;
    };
    // NaN marks an unchecked field. It never compares equal, even to itself, so the loop has to
    // test it with isnan.
    const float any = NAN;
    const Case cases[] = {
        // The underdamped worked example: a 15 % overshoot just before 0.6 s, settled by 1 s.
        {"underdamped", 1.0f, 0.5f, 0.0f, 1.15f, 0.58f, 0.99f, true},
        // Critically and over-damped presets glide in without overshoot and without freezing.
        {"critical", 1.0f, 1.0f, 0.0f, any, any, any, false},
        {"at 4/3", 1.0f, 4.0f / 3.0f, 0.0f, any, any, any, false},
        {"overdamped", 2.0f, 2.0f, 0.0f, any, any, any, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        StepResponse response = UnitStep(c.F, c.Z, c.R);
        EXPECT_EQ(response.Overshot, c.Overshoots);
        if (!std::isnan(c.Peak))
        {
            // For f = 1 and z = 0.5 the damped period is 1 / sqrt(1 - 0.25) = 1.155 s, and the
            // first crest falls half a period in, at about 0.577 s.
            EXPECT_NEAR(response.Peak, c.Peak, 0.01f);
            EXPECT_NEAR(response.PeakTime, c.PeakTime, 0.03f);
            EXPECT_NEAR(response.AtOneSecond, c.AtOneSecond, 0.01f);
        }
        if (!c.Overshoots)
        {
            // An output stuck at 0 would also be monotonic and free of overshoot, so the peak has
            // to show real movement.
            EXPECT_TRUE(response.Monotonic);
            EXPECT_GT(response.Peak, 0.5f) << "the output moves towards the target";
        }
    }
}

TEST(SecondOrderDynamicsTest, NegativeInitialResponseChargesBackFirst)
{
    // A negative r makes k3 negative, here about -0.159. The jump from 0 to 1 within one frame is
    // estimated as an input velocity of 60 per second, and k3 turns that into a push away from the
    // target.
    FloatSecondOrderDynamics dynamics(1.0f, 0.5f, -2.0f, 0.0f);
    float lowest = 0.0f;
    for (int i = 0; i < 30; ++i)
        lowest = std::min(lowest, dynamics.Update(Frame, 1.0f, 0.0f));
    EXPECT_LT(lowest, -0.01f);
}

TEST(SecondOrderDynamicsTest, AFreshIntegratorStaysOnItsStartWhileTheInputDoes)
{
    // Input, previous input and output all begin equal and at rest, so nothing accelerates and
    // exact comparison holds for the full two seconds.
    Vector3SecondOrderDynamics dynamics(3.0f, 0.3f, 1.0f, {1.0f, -2.0f, 5.0f});
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(dynamics.Update(Frame, {1.0f, -2.0f, 5.0f}, glm::vec3(0.0f)), glm::vec3(1.0f, -2.0f, 5.0f));
}

TEST(SecondOrderDynamicsTest, LongFramesAreSplitAndStayStable)
{
    // f = 4, z = 0.2: tCrit is a few hundredths of a second; a 1 s frame is many sub-steps.
    FloatSecondOrderDynamics split(4.0f, 0.2f, 0.0f, 0.0f);
    FloatSecondOrderDynamics fine(4.0f, 0.2f, 0.0f, 0.0f);
    // The stable-step formula checked above gives about 0.052 s for these settings, so a
    // one-second update needs about twenty sub-steps while a single frame needs one.
    ASSERT_LT(split.TCrit(), 0.1f);
    float big = split.Update(1.0f, 1.0f, 0.0f);
    float small = 0.0f;
    fine.Update(Frame, 1.0f, 0.0f);  // the same input history: the velocity estimate sees the step once
    // Starts at 1 because one of the sixty frames has already run; both integrators end one second
    // in.
    for (int i = 1; i < 60; ++i)
        small = fine.Update(Frame, 1.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(big));
    EXPECT_LT(std::abs(big), 3.0f) << "an unsplit explicit step this long would blow up";
    EXPECT_NEAR(small, 1.0f, 0.3f);
}

TEST(SecondOrderDynamicsTest, AZeroFrameRunsNoStepButStillTakesTheInput)
{
    // r = 1, so a wrongly estimated input velocity would show as a burst.
    FloatSecondOrderDynamics dynamics(1.0f, 0.5f, 1.0f, 0.0f);
    // A zero step leaves nothing to divide the input change by. The output stays put, but 5 must
    // still be remembered: against the old 0 the next frame would estimate a velocity of 300 per
    // second.
    EXPECT_EQ(dynamics.Update(0.0f, 5.0f, 0.0f), 0.0f);
    EXPECT_EQ(dynamics.PreviousInput(), 5.0f);
    EXPECT_EQ(dynamics.Output(), 0.0f);
    EXPECT_EQ(dynamics.OutputVelocity(), 0.0f);
    // The next frame estimates the input's velocity from 5: a steady 5 has none, and the
    // output only starts towards it (the position moves with the old velocity first).
    dynamics.Update(Frame, 5.0f, 0.0f);
    EXPECT_GT(dynamics.OutputVelocity(), 0.0f);
    EXPECT_LT(dynamics.OutputVelocity(), 5.0f) << "no burst from a velocity estimated against the old input";
}

TEST(DynamicHandlerTest, AnExplicitZeroVelocityIsTheEstimateAndOthersAreUsed)
{
    auto preset = Preset(2.0f, 0.7f, 1.5f);  // r != 0, so the input velocity shows in the output
    FloatDynamicHandler estimated, zero, given;
    estimated.Init(preset, 0.0f);
    zero.Init(preset, 0.0f);
    given.Init(preset, 0.0f);
    float target = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        // The target climbs by 0.1 a frame, which is 6 per second, so the explicit 50 clearly
        // disagrees with the estimate.
        target += 0.1f;
        float a = estimated.Update(target, Frame);
        float b = zero.Update(target, 0.0f, Frame);
        float c = given.Update(target, 50.0f, Frame);
        EXPECT_EQ(a, b) << "frame " << i;
        // On the first frame the position moves with the old velocity, which is zero, so all three
        // outputs are equal; the input velocity shows from the second frame on.
        if (i > 0)
        {
            EXPECT_NE(a, c) << "frame " << i;
        }
    }
}

TEST(DynamicHandlerTest, InitReplacesTheRunningIntegrator)
{
    Vector3DynamicHandler handler;
    EXPECT_EQ(handler.Update({4.0f, 0.0f, 0.0f}, Frame), glm::vec3(4.0f, 0.0f, 0.0f)) << "before Init the target passes through";
    handler.Init(Preset(1.0f, 0.5f, 0.0f), glm::vec3(0.0f));
    for (int i = 0; i < 10; ++i)
        handler.Update({1.0f, 2.0f, 3.0f}, Frame);
    glm::vec3 moving = handler.Update({1.0f, 2.0f, 3.0f}, Frame);
    EXPECT_GT(moving.z, 0.0f);
    // The handler is in motion at this point. Any velocity left over from the earlier frames would
    // carry the output off 9, so exact equality shows a restart at rest.
    handler.Init(glm::vec3(9.0f));
    EXPECT_EQ(handler.Update(glm::vec3(9.0f), Frame), glm::vec3(9.0f));
}

TEST(DynamicHandlerTest, QuaternionsAreFollowedAsFourComponentsWithoutNormalising)
{
    QuaternionDynamicHandler handler;
    glm::quat start(1.0f, 0.0f, 0.0f, 0.0f);
    handler.Init(Preset(2.0f, 0.3f, 0.0f), start);
    EXPECT_EQ(handler.Update(start, Frame), start) << "w, x, y, z survive the trip in and out";
    // Half a turn about y: halfway along the straight line the 4-vector is much shorter than 1.
    glm::quat turned = glm::angleAxis(3.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    // A turn of 3 radians has w = cos 1.5 = 0.071 and y = sin 1.5 = 0.997. The midpoint from the
    // identity is about (0.535, 0.499), with length 0.73, so normalising would show up as a length
    // that stays at 1.
    float shortest = 1.0f;
    glm::quat last = start;
    for (int i = 0; i < 120; ++i)
    {
        last = handler.Update(turned, Frame);
        shortest = std::min(shortest, glm::length(last));
    }
    EXPECT_LT(shortest, 0.9f);
    // Only y and w are compared, since x and z are zero at both ends.
    EXPECT_NEAR(last.y, turned.y, 0.05f);
    EXPECT_NEAR(last.w, turned.w, 0.05f);
}

TEST(DynamicPresetTest, ThePreviewHoldsTheStepResponseAfterEachStep)
{
    DynamicPreset preset;
    preset.simulationSteps = 10;
    preset.simulationDuration = 2.0f;
    preset.DrawPlot();
    const auto& keys = preset.PlotCurve().Keys();
    ASSERT_EQ(keys.size(), 10u);
    // The preset keeps its own f, z and r, so these arguments must equal its defaults.
    FloatSecondOrderDynamics reference(1.0f, 0.5f, 0.0f, 0.0f);
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // The step is 2.0 / 10 = 0.2 s and must match the preview's, since finer updates would
        // give other values. The last key sits at 1.8 s but holds the output after 2.0 s.
        float value = reference.Update(0.2f, 1.0f, 0.0f);
        EXPECT_FLOAT_EQ(keys[i].Time, 0.2f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(keys[i].Value, value) << "key " << i << " is the value after " << i + 1 << " steps";
        EXPECT_EQ(keys[i].InTangent, 0.0f);
    }
}

TEST(DynamicPresetTest, FilesAreCheckedAndDrawTheirPreview)
{
    struct Case
    {
        nlohmann::json File;
        const char* Error;  // empty: loads
    };
    // Each failing object sets one bad key and leaves the rest at their defaults, so the message
    // can only come from that key. Errors are matched as substrings, which lets "f: " check just
    // the field prefix.
    const Case cases[] = {
        {{{"f", 2}, {"z", 0.3}, {"r", -1}, {"simulationSteps", 20}}, ""},
        {{{"f", 0}}, "f (frequency) must be above 0"},
        {{{"z", -0.5}}, "z (damping) must be 0 or more"},
        {{{"simulationSteps", 0}}, "simulationSteps must be between 1 and 10000"},
        {{{"frequency", 1}}, "unknown key 'frequency'"},
        {{{"f", "fast"}}, "f: "},
        {nlohmann::json::array(), "a dynamics preset is an object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.File.dump());
        DynamicPreset preset;
        Engine::FieldContext context;
        bool loaded = DynamicPreset::FromJson(c.File, preset, context);
        EXPECT_EQ(loaded, c.Error[0] == '\0') << context.Error;
        if (loaded)
        {
            // These literals belong to the one case that loads; another valid file would need its
            // own expected values.
            EXPECT_EQ(preset.F(), 2.0f);
            EXPECT_EQ(preset.R(), -1.0f);
            EXPECT_EQ(preset.PlotCurve().Keys().size(), 20u);
        }
        else
            EXPECT_NE(context.Error.find(c.Error), std::string::npos) << context.Error;
    }
}
