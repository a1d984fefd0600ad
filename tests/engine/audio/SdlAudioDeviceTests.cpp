#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

using Engine::AudioMixer;
using Engine::Log;
using Engine::LogLevel;

namespace
{
    // Waits on the device's own thread to play the voice out, at most a few seconds.
    bool WaitUntilDone(const AudioMixer& mixer, int32_t voice)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.IsPlaying(voice))
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
}

TEST(SdlAudioDeviceTests, NoDeviceMeansOneInfoLineAndASilentMixer)
{
    // A driver no SDL has: the same path as a phone or CI box without sound.
    setenv("SDL_AUDIODRIVER", "brainsqueeze-none", 1);
    Log::ClearEntries();
    AudioMixer mixer;
    EXPECT_FALSE(mixer.OpenDevice());
    EXPECT_FALSE(mixer.HasDevice());
    EXPECT_EQ(Log::CountOf(LogLevel::Error), 0);
    EXPECT_EQ(Log::CountOf(LogLevel::Warning), 0);
    EXPECT_EQ(Log::CountOf(LogLevel::Info), 1);

    int32_t coin = mixer.Play("coin");
    std::vector<float> out(512 * AudioMixer::Channels);
    mixer.Render(out.data(), 512);
    EXPECT_TRUE(mixer.IsPlaying(coin));
    mixer.CloseDevice();
    EXPECT_EQ(Log::CountOf(LogLevel::Error), 0);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioDeviceTests, DummyDevicePullsVoicesThroughTheCallback)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::ClearEntries();
    {
        AudioMixer mixer;
        ASSERT_TRUE(mixer.OpenDevice());
        EXPECT_TRUE(mixer.OpenDevice());  // already open: no second device
        int32_t pop = mixer.Play("pop");
        EXPECT_TRUE(WaitUntilDone(mixer, pop));
        mixer.CloseDevice();
        EXPECT_FALSE(mixer.HasDevice());
        // Reopening after a close works: only the audio subsystem was shut down.
        EXPECT_TRUE(mixer.OpenDevice());
    }
    EXPECT_EQ(Log::CountOf(LogLevel::Error), 0);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioDeviceTests, DiskDriverWritesTheCoinToTheFile)
{
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("brainsqueeze-audio-" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        AudioMixer mixer;
        ASSERT_TRUE(mixer.OpenDevice());
        int32_t coin = mixer.Play("coin");
        EXPECT_TRUE(WaitUntilDone(mixer, coin));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good()) << file;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);
    // The coin is 0.35 s of float stereo; the file holds at least that much, and it is not silence.
    EXPECT_GE(bytes.size(), static_cast<size_t>(0.3 * 44100 * 2 * sizeof(float)));
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
}
