/*
 * Plays short made-up or synthesized sounds through AudioMixer and checks the rendered samples and
 * the life of each voice. Play gives an id, Render mixes the voices and moves them on, and
 * IsPlaying or VoiceCount tells which are left. Most tests call Render themselves, so they decide
 * to the frame how much time passes; one lets World::Step move a mixer that has no device open.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/Sound.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using Engine::AudioMixer;
using Engine::Sound;

namespace
{
    // With the same value in every frame, a rendered sample shows directly which voices are in the
    // mix, whatever their position or pitch.
    std::shared_ptr<const Sound> Constant(float value, int frames)
    {
        return std::make_shared<const Sound>(std::vector<float>(static_cast<size_t>(frames), value));
    }

    // The buffer starts at 123, a value the clamped mix cannot produce, so a sample that Render
    // leaves unwritten shows up. Channels are interleaved, so the left samples of frames 0, 1 and
    // 2 are at 0, 2 and 4.
    std::vector<float> Render(AudioMixer& mixer, int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::Channels, 123.0f);
        mixer.Render(out.data(), frames);
        return out;
    }

    // Compares with exactly 0, so even the faintest leftover of a voice counts as sound.
    bool IsSilent(const std::vector<float>& out)
    {
        return std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; });
    }
}

TEST(AudioMixerTests, VoicesSumIntoBothChannelsAndClamp)
{
    struct Case
    {
        float A, B, Expected;
    };
    // 0.7 + 0.6 = 1.3 is cut to 1, and -0.8 - 0.5 = -1.3 to -1. Only 32 of the 64 frames are
    // rendered, so no voice ends during the check.
    for (Case c : {Case{0.3f, 0.4f, 0.7f}, Case{0.7f, 0.6f, 1.0f}, Case{-0.8f, -0.5f, -1.0f}, Case{0.5f, -0.5f, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.A << " + " << c.B);
        AudioMixer mixer;
        mixer.Play(Constant(c.A, 64));
        mixer.Play(Constant(c.B, 64));
        std::vector<float> out = Render(mixer, 32);
        for (float v : out)
            ASSERT_NEAR(v, c.Expected, 1e-6f);
    }
}

TEST(AudioMixerTests, GlobalVolumeScalesTheMix)
{
    AudioMixer full;
    AudioMixer half;
    AudioMixer muted;
    half.SetVolume(0.5f);
    muted.SetVolume(0.0f);
    for (AudioMixer* mixer : {&full, &half, &muted})
        mixer->Play("coin");
    // The full length at normal pitch, so each coin should be used up by this one Render.
    int frames = Engine::SoundSynth::Coin().FrameCount();
    std::vector<float> a = Render(full, frames);
    std::vector<float> b = Render(half, frames);
    std::vector<float> c = Render(muted, frames);
    // If the coin were silent, the half-volume comparison below would pass without proving
    // anything.
    ASSERT_FALSE(IsSilent(a));
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_FLOAT_EQ(b[i], a[i] * 0.5f) << "at " << i;
    EXPECT_TRUE(IsSilent(c));
    // Muted voices keep time: the coin is over for both.
    EXPECT_EQ(muted.VoiceCount(), 0);
    EXPECT_EQ(full.VoiceCount(), 0);
}

TEST(AudioMixerTests, SettingsClampJunk)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float Set, Expected;
    };
    // NaN compares false with every number, so a plain clamp can let it through; the mixer must
    // turn it into 0.
    for (Case c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{nan, 0.0f}, Case{0.25f, 0.25f}})
    {
        AudioMixer mixer;
        mixer.SetVolume(c.Set);
        EXPECT_EQ(mixer.Volume(), c.Expected) << c.Set;
    }

    // A voice with junk volume is silent, one with junk pitch plays at the normal rate.
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, 10), nan);
    int32_t steady = mixer.Play(Constant(0.25f, 10), 1.0f, nan);
    // Nine of ten frames: at the normal rate the steady voice has one left, which the next Render
    // uses up. A first sample of 0.25 shows that the NaN voice added nothing and did not turn the
    // sum into NaN.
    std::vector<float> out = Render(mixer, 9);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_TRUE(mixer.IsPlaying(steady));
    Render(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(steady));
}

TEST(AudioMixerTests, VoiceEndsAfterItsLengthScaledByPitch)
{
    struct Case
    {
        float Pitch;
        int Frames;
    };
    // A voice lasts its length divided by pitch: 100 / 2 = 50 and 100 / 0.5 = 200 frames. It must
    // still play one frame before that and be gone right on it.
    for (Case c : {Case{1.0f, 100}, Case{2.0f, 50}, Case{0.5f, 200}})
    {
        SCOPED_TRACE(c.Pitch);
        AudioMixer mixer;
        int32_t voice = mixer.Play(Constant(0.5f, 100), 1.0f, c.Pitch);
        Render(mixer, c.Frames - 1);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        Render(mixer, 1);
        EXPECT_FALSE(mixer.IsPlaying(voice));
        EXPECT_TRUE(IsSilent(Render(mixer, 16)));
    }
}

TEST(AudioMixerTests, RenderIsContinuousAcrossCallsAndInterpolatesPitch)
{
    // A ramp played at half speed: the in-between values come from its neighbours.
    std::vector<float> ramp(8);
    for (int i = 0; i < 8; ++i)
        ramp[i] = i * 0.1f;
    AudioMixer mixer;
    mixer.Play(std::make_shared<const Sound>(ramp), 1.0f, 0.5f);
    // At half speed the read position goes 0, 0.5, 1 and then 1.5, 2 in the second call. The split
    // falls before a fractional position, so the mixer must carry the fraction over: 1.5 lies
    // between 0.1 and 0.2 and gives 0.15.
    std::vector<float> first = Render(mixer, 3);
    std::vector<float> second = Render(mixer, 2);
    EXPECT_NEAR(first[0], 0.0f, 1e-6f);
    EXPECT_NEAR(first[2], 0.05f, 1e-6f);
    EXPECT_NEAR(first[4], 0.1f, 1e-6f);
    EXPECT_NEAR(second[0], 0.15f, 1e-6f);
    EXPECT_NEAR(second[2], 0.2f, 1e-6f);
}

TEST(AudioMixerTests, StoppingVoices)
{
    AudioMixer mixer;
    int32_t a = mixer.Play(Constant(0.3f, 1000));
    int32_t b = mixer.Play(Constant(0.2f, 1000));
    mixer.Stop(a);
    mixer.Stop(a);  // twice, and ids that never were, do nothing
    mixer.Stop(AudioMixer::NoVoice);
    mixer.Stop(9999);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    EXPECT_NEAR(Render(mixer, 4)[0], 0.2f, 1e-6f);
    mixer.StopAll();
    EXPECT_EQ(mixer.VoiceCount(), 0);
    EXPECT_TRUE(IsSilent(Render(mixer, 4)));
}

TEST(AudioMixerTests, LoopedVoicePlaysUntilStopped)
{
    AudioMixer mixer;
    int32_t hum = mixer.Play("hum", 1.0f, 1.0f, true);
    int frames = Engine::SoundSynth::Hum().FrameCount();
    // Three full rounds and 17 frames more, so the voice has wrapped several times and stands
    // inside the sound.
    Render(mixer, frames * 3 + 17);
    EXPECT_TRUE(mixer.IsPlaying(hum));
    EXPECT_FALSE(IsSilent(Render(mixer, 256)));
    mixer.Stop(hum);
    EXPECT_TRUE(IsSilent(Render(mixer, 256)));
}

TEST(AudioMixerTests, VoiceCapDropsTheOldest)
{
    AudioMixer mixer;
    EXPECT_EQ(mixer.MaxVoices(), AudioMixer::DefaultMaxVoices);
    mixer.SetMaxVoices(4);
    std::vector<int32_t> ids;
    // Six voices for four places: the fifth pushes out the first and the sixth the second. The
    // four left sum to 4 * 0.1 = 0.4.
    for (int i = 0; i < 6; ++i)
        ids.push_back(mixer.Play(Constant(0.1f, 1000)));
    EXPECT_EQ(mixer.VoiceCount(), 4);
    EXPECT_FALSE(mixer.IsPlaying(ids[0]));
    EXPECT_FALSE(mixer.IsPlaying(ids[1]));
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(mixer.IsPlaying(ids[i]));
    EXPECT_NEAR(Render(mixer, 1)[0], 0.4f, 1e-6f);

    mixer.SetMaxVoices(0);  // at least one voice always fits
    EXPECT_EQ(mixer.MaxVoices(), 1);
    // Lowering the cap drops voices at once, without a Render, and keeps the newest.
    EXPECT_EQ(mixer.VoiceCount(), 1);
    EXPECT_TRUE(mixer.IsPlaying(ids[5]));
}

TEST(AudioMixerTests, UnknownSoundWarnsOnceAndPlaysNothing)
{
    Engine::Log::ClearEntries();
    AudioMixer mixer;
    EXPECT_EQ(mixer.Play("kaboom"), AudioMixer::NoVoice);
    EXPECT_EQ(mixer.Play("kaboom"), AudioMixer::NoVoice);
    // A null pointer and a sound without frames are turned down like an unknown name, with NoVoice
    // and no voice added.
    EXPECT_EQ(mixer.Play(std::shared_ptr<const Sound>()), AudioMixer::NoVoice);
    EXPECT_EQ(mixer.Play(std::make_shared<const Sound>()), AudioMixer::NoVoice);
    EXPECT_EQ(mixer.VoiceCount(), 0);
    // Two failed plays of the same name leave one entry, and it is not logged as an error.
    EXPECT_EQ(Engine::Log::CountContaining("kaboom"), 1);
    EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Error), 0);
}

TEST(AudioMixerTests, AddedSoundsWinOverSynthOnes)
{
    AudioMixer mixer;
    mixer.AddSound("coin", Sound(std::vector<float>(10, 0.75f)));
    mixer.AddSound("click", Sound(std::vector<float>(10, 0.5f)));
    EXPECT_TRUE(mixer.HasSound("click"));
    EXPECT_TRUE(mixer.HasSound("splash"));
    EXPECT_FALSE(mixer.HasSound("kaboom"));
    mixer.Play("coin");
    mixer.Play("click");
    // 0.75 + 0.5 is clamped to 1. The stronger proof follows: both voices end after ten frames,
    // while the synthesized coin lasts 0.35 s.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 1.0f);
    Render(mixer, 9);
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixerTests, WithoutADeviceVoicesRunOutWithTheFrames)
{
    Engine::World world(1);
    auto mixer = std::make_shared<AudioMixer>();
    // As a service the mixer is moved on by World::Step; nothing here calls Render or opens a
    // device.
    world.AddService(mixer);
    int32_t coin = mixer->Play("coin");
    // Looped, so it has to outlive the coin however many steps are made.
    int32_t hum = mixer->Play("hum", 0.5f, 1.0f, true);
    // The coin lasts 0.35 s.
    for (int i = 0; i < 20; ++i)
        world.Step(1.0f / 60.0f);
    // 0.35 s is 21 frames at 60 a second: after 20 the coin still plays, after 22 it is over.
    EXPECT_TRUE(mixer->IsPlaying(coin));
    for (int i = 0; i < 2; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_FALSE(mixer->IsPlaying(coin));
    EXPECT_TRUE(mixer->IsPlaying(hum));
}

TEST(AudioMixerTests, PausedMixIsSilentAndVoicesWaitWhereTheyAre)
{
    AudioMixer mixer;
    std::vector<float> ramp(100);
    // Each frame has its own value, so a single sample tells the position the voice is at.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 200.0f;
    int32_t voice = mixer.Play(std::make_shared<const Sound>(ramp));
    Render(mixer, 10);
    mixer.SetPaused(true);
    EXPECT_TRUE(mixer.Paused());
    EXPECT_TRUE(IsSilent(Render(mixer, 500)));
    // Render and Advance each ask for 500 frames, five times the ramp's length, so either would
    // end the voice if pausing did not hold it.
    mixer.Advance(500);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "a paused voice does not run out";
    mixer.SetPaused(false);
    // Ten frames were played before the pause, so the next one is frame 10 with 10 / 200 = 0.05.
    std::vector<float> out = Render(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 10.0f / 200.0f) << "it carries on from where it stopped";
}
