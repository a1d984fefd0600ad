/*
 * Checks synthesised sounds as plain sample data, without playing them: named sounds for loudness,
 * length and repeatability, one-shots for quiet ends, the hum for a smooth wrap, and Sound itself
 * for what it does with bad samples. Each test makes its own sounds, so they share no state.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Engine::Sound;
using Engine::SoundSynth;

namespace
{
    // Biggest jump between neighbouring samples, the yardstick for the hum's seam; 0 when there
    // are fewer than two samples.
    float LargestStep(const std::vector<float>& samples)
    {
        float largest = 0.0f;
        for (size_t i = 1; i < samples.size(); ++i)
            largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
        return largest;
    }
}

TEST(SoundSynthTests, EverySoundIsAudibleUnclippedShortAndRepeatable)
{
    for (const std::string& name : SoundSynth::Names())
    {
        SCOPED_TRACE(name);
        std::optional<Sound> sound = SoundSynth::Make(name);
        ASSERT_TRUE(sound.has_value());
        EXPECT_GT(sound->Peak(), 0.1f);
        // Sound clamps to 1, so reaching it would mean the synth clipped.
        EXPECT_LT(sound->Peak(), 0.99f);
        EXPECT_GE(sound->Duration(), 0.05f);
        EXPECT_LE(sound->Duration(), 1.0f);
        std::optional<Sound> again = SoundSynth::Make(name);
        ASSERT_TRUE(again.has_value());
        // Exact float equality: randomness that differs from call to call would fail here.
        EXPECT_EQ(sound->Samples(), again->Samples());
    }
}

TEST(SoundSynthTests, OneShotsStartAndEndInSilenceSoTheyDoNotClick)
{
    for (const char* name : {"pop", "coin", "shot", "splash"})
    {
        SCOPED_TRACE(name);
        Sound sound = *SoundSynth::Make(name);
        EXPECT_LT(std::abs(sound.Samples().front()), 0.01f);
        EXPECT_LT(std::abs(sound.Samples().back()), 0.01f);
    }
}

TEST(SoundSynthTests, HumLoopsWithoutASeam)
{
    Sound hum = SoundSynth::Hum();
    const std::vector<float>& samples = hum.Samples();
    float seam = std::abs(samples.front() - samples.back());
    // When looped, the last sample is followed by the first, so that jump may be no bigger than
    // those inside the sound, give or take 1%.
    EXPECT_LE(seam, LargestStep(samples) * 1.01f);
}

TEST(SoundSynthTests, NamesAreExactAndUnknownOnesGiveNothing)
{
    for (const char* name : {"", "Coin", "coin ", "beep"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SoundSynth::Make(name).has_value());
    }
}

TEST(SoundTests, JunkSamplesAreCleaned)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Sound sound({0.5f, 3.0f, -2.0f, nan, inf, -inf});
    // Finite values clamp to -1..1, but NaN and both infinities become 0 instead of a limit, and
    // no sample is dropped.
    EXPECT_EQ(sound.Samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(sound.FrameCount(), 6);
}
