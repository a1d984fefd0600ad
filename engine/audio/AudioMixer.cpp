/*
 * Mixes playing sounds into an interleaved stereo buffer and keeps track of which voices are still
 * running. Play adds a voice and returns its id; voices then move forward either when Render is
 * called for output or, with no device open, when EndFrame advances them by the clock. Both routes
 * end in MixLocked, so sounds finish in either case. The mutex guards the voices and mix settings,
 * while the table of named sounds is used outside it.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    namespace
    {
        // NaN would pass straight through std::clamp, so values that are not finite are replaced
        // by the fallback first.
        float Clean(float value, float low, float high, float fallback)
        {
            return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
        }
    }

    AudioMixer::AudioMixer() = default;

    // The device goes first, while the voices and the mutex that Render uses still exist.
    AudioMixer::~AudioMixer() { CloseDevice(); }

    // A name not yet in the table is synthesized once and kept for later calls. An unknown name
    // gives NoVoice and is logged only the first time. The lock is taken in the other overload,
    // not here.
    int32_t AudioMixer::Play(std::string_view name, float gain, float pitch, bool loop)
    {
        auto found = sounds.find(name);
        if (found == sounds.end())
        {
            std::optional<Sound> made = SoundSynth::Make(name);
            if (!made)
            {
                if (std::find(warnedNames.begin(), warnedNames.end(), name) == warnedNames.end())
                {
                    warnedNames.emplace_back(name);
                    Log::Warning("Audio: no sound named \"" + std::string(name) + "\"");
                }
                return NoVoice;
            }
            found = sounds.emplace(std::string(name), std::make_shared<const Sound>(std::move(*made))).first;
        }
        return Play(found->second, gain, pitch, loop);
    }

    int32_t AudioMixer::Play(std::shared_ptr<const Sound> sound, float gain, float pitch, bool loop)
    {
        if (!sound || sound->IsEmpty())
            return NoVoice;
        std::lock_guard lock(mutex);
        // New voices go at the back, so the front is the oldest. With a limit of 8 and 8 playing,
        // 8 - 8 + 1 = 1 voice is dropped to make room.
        if (static_cast<int>(voices.size()) >= maxVoices)
            voices.erase(voices.begin(), voices.begin() + (static_cast<int>(voices.size()) - maxVoices + 1));
        int32_t id = nextId++;
        // A bad pitch becomes normal speed, a bad gain becomes silence. The pitch stays above
        // zero, so a voice always moves forward and cannot hang at one sample.
        voices.push_back(Voice{id, std::move(sound), 0.0, Clean(pitch, 1.0f / 16.0f, 16.0f, 1.0f), Clean(gain, 0.0f, 1.0f, 0.0f), loop});
        return id;
    }

    // An id that has already finished or never existed matches nothing and is ignored.
    void AudioMixer::Stop(int32_t voice)
    {
        std::lock_guard lock(mutex);
        std::erase_if(voices, [voice](const Voice& v) { return v.Id == voice; });
    }

    void AudioMixer::StopAll()
    {
        std::lock_guard lock(mutex);
        voices.clear();
    }

    // A voice counts as playing until a mix removes it, so it stays true while the mixer is
    // paused.
    bool AudioMixer::IsPlaying(int32_t voice) const
    {
        std::lock_guard lock(mutex);
        return std::any_of(voices.begin(), voices.end(), [voice](const Voice& v) { return v.Id == voice; });
    }

    int AudioMixer::VoiceCount() const
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(voices.size());
    }

    // Replacing a name affects later plays only; running voices share ownership of the old sound
    // and finish with it.
    void AudioMixer::AddSound(const std::string& name, Sound sound) { sounds[name] = std::make_shared<const Sound>(std::move(sound)); }

    // For a name not in the table this makes the sound just to see if it can be made, and does not
    // keep it.
    bool AudioMixer::HasSound(std::string_view name) const { return sounds.contains(name) || SoundSynth::Make(name).has_value(); }

    float AudioMixer::Volume() const
    {
        std::lock_guard lock(mutex);
        return volume;
    }

    void AudioMixer::SetVolume(float value)
    {
        std::lock_guard lock(mutex);
        volume = Clean(value, 0.0f, 1.0f, 0.0f);
    }

    bool AudioMixer::Paused() const
    {
        std::lock_guard lock(mutex);
        return paused;
    }

    void AudioMixer::SetPaused(bool value)
    {
        std::lock_guard lock(mutex);
        paused = value;
    }

    int AudioMixer::MaxVoices() const
    {
        std::lock_guard lock(mutex);
        return maxVoices;
    }

    // Lowering the limit cuts the oldest voices at once: going from 5 playing to a limit of 3
    // drops the first 2.
    void AudioMixer::SetMaxVoices(int value)
    {
        std::lock_guard lock(mutex);
        maxVoices = std::max(1, value);
        if (static_cast<int>(voices.size()) > maxVoices)
            voices.erase(voices.begin(), voices.begin() + (static_cast<int>(voices.size()) - maxVoices));
    }

    // The buffer must hold frames * Channels floats; its old contents are overwritten.
    void AudioMixer::Render(float* out, int frames)
    {
        if (out == nullptr || frames <= 0)
            return;
        std::lock_guard lock(mutex);
        MixLocked(out, frames);
    }

    void AudioMixer::Advance(int frames)
    {
        if (frames <= 0)
            return;
        std::lock_guard lock(mutex);
        MixLocked(nullptr, frames);
    }

    // The caller must hold the mutex. A null out moves the voices forward without producing
    // samples.
    void AudioMixer::MixLocked(float* out, int frames)
    {
        // Cleared before the pause check, so a paused mixer gives silence rather than leftover
        // data.
        if (out)
            std::fill(out, out + static_cast<size_t>(frames) * Channels, 0.0f);
        if (paused)
            return;
        for (Voice& voice : voices)
        {
            const std::vector<float>& samples = voice.Clip->Samples();
            const double length = static_cast<double>(samples.size());
            const float gain = voice.Gain * volume;
            for (int frame = 0; frame < frames; ++frame)
            {
                // Position counts samples and may be fractional. A high pitch can jump past the
                // end by more than one length, so looping uses the remainder: position 9 in a
                // sound of length 4 continues at 1.
                if (voice.Position >= length)
                {
                    if (!voice.Loop)
                        break;
                    voice.Position = std::fmod(voice.Position, length);
                }
                if (out)
                {
                    // Linear interpolation between neighbours; past the end it fades to silence,
                    // or to the start again when looping.
                    size_t index = static_cast<size_t>(voice.Position);
                    float fraction = static_cast<float>(voice.Position - static_cast<double>(index));
                    float next = index + 1 < samples.size() ? samples[index + 1] : (voice.Loop ? samples[0] : 0.0f);
                    // At position 2.25 with samples 0.4 and 0.8 at 2 and 3, the value is 0.4 + 0.4
                    // * 0.25 = 0.5 before gain.
                    float value = (samples[index] + (next - samples[index]) * fraction) * gain;
                    out[frame * Channels] += value;
                    out[frame * Channels + 1] += value;
                }
                voice.Position += voice.Pitch;
            }
        }
        // Finished voices are removed after the loop, as erasing inside it would invalidate the
        // iteration.
        std::erase_if(voices, [](const Voice& v) { return !v.Loop && v.Position >= static_cast<double>(v.Clip->Samples().size()); });
        // Limits the finished sum, not single voices: 0.8 and 0.7 together give 1.5, which is cut
        // to 1.
        if (out)
            for (size_t i = 0, n = static_cast<size_t>(frames) * Channels; i < n; ++i)
                out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    // The device is kept only if it opens. After a failure the member stays empty, so EndFrame
    // goes on advancing voices by the clock.
    bool AudioMixer::OpenDevice()
    {
        if (device)
            return true;
        auto opened = std::make_unique<SdlAudioDevice>(*this);
        std::string message;
        if (!opened->Open(&message))
        {
            Log::Info("Audio: no sound device (" + message + "); playing silently.");
            return false;
        }
        Log::Info("Audio: " + opened->Description());
        device = std::move(opened);
        pendingFrames = 0.0;
        return true;
    }

    // Do not call this with the mutex held: the device thread may be waiting for it inside Render,
    // and neither side could go on.
    void AudioMixer::CloseDevice()
    {
        // Closing waits for the device thread to leave Render.
        device.reset();
    }

    void AudioMixer::EndFrame(World& world)
    {
        // An open device already moves the voices through Render; advancing here too would run
        // them at double pace.
        if (device)
            return;
        pendingFrames += static_cast<double>(world.GetTime().UnscaledDeltaTime()) * Sound::SampleRate;
        int frames = static_cast<int>(pendingFrames);
        // Keeps the fraction for the next frame: 735.5 pending frames advance 735 and carry 0.5,
        // so rounding does not slow the sounds over time.
        pendingFrames -= frames;
        Advance(frames);
    }
}
