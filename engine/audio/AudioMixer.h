#pragma once

#include "engine/core/World.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class Sound;
    class SdlAudioDevice;

    // Mixes short sounds into interleaved stereo float at 44.1 kHz. Play/Stop and the settings are
    // main-thread; Render may run on the device's thread, so voices sit behind a mutex.
    // Without a device the voices still run out in real time (EndFrame), so a headless run keeps
    // the same voices alive as one with sound.
    class AudioMixer : public IFrameHook
    {
    public:
        static constexpr int Channels = 2;
        static constexpr int DefaultMaxVoices = 16;
        static constexpr int32_t NoVoice = 0;

        AudioMixer();
        ~AudioMixer() override;
        AudioMixer(const AudioMixer&) = delete;
        AudioMixer& operator=(const AudioMixer&) = delete;

        // A sound by name: one added with AddSound, else one SoundSynth makes. NoVoice (and one
        // warning per name) when there is no such sound. Volume is clamped to 0..1, pitch to 1/16..16.
        int32_t Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
        int32_t Play(std::shared_ptr<const Sound> sound, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
        void Stop(int32_t voice);
        void StopAll();
        bool IsPlaying(int32_t voice) const;
        int VoiceCount() const;

        void AddSound(const std::string& name, Sound sound);
        bool HasSound(std::string_view name) const;

        // The sound setting: 0 mutes, 1 is full; voices keep running while muted.
        float Volume() const;
        void SetVolume(float value);
        // Paused: the output is silence and every voice waits where it is (a game out of focus).
        bool Paused() const;
        void SetPaused(bool value);
        // Past the cap the oldest voice is dropped.
        int MaxVoices() const;
        void SetMaxVoices(int value);

        // Mixes the next frames (stereo, so 2 * frames floats), clamped to -1..1, and moves the voices on.
        void Render(float* out, int frames);
        // Moves the voices on by frames without producing output.
        void Advance(int frames);

        // Opens the system's audio device through SDL. False (and one info line) when there is
        // none: the mixer then carries on silently.
        bool OpenDevice();
        void CloseDevice();
        bool HasDevice() const { return device != nullptr; }

        void EndFrame(World& world) override;

    private:
        struct Voice
        {
            int32_t Id;
            std::shared_ptr<const Sound> Clip;
            double Position;
            float Pitch;
            float Gain;
            bool Loop;
        };

        void MixLocked(float* out, int frames);

        mutable std::mutex mutex;   // guards voices, volume, paused and maxVoices
        std::vector<Voice> voices;  // oldest first
        float volume = 1.0f;
        bool paused = false;
        int maxVoices = DefaultMaxVoices;
        int32_t nextId = 1;

        std::map<std::string, std::shared_ptr<const Sound>, std::less<>> sounds;
        std::vector<std::string> warnedNames;
        std::unique_ptr<SdlAudioDevice> device;
        double pendingFrames = 0.0;
    };
}
