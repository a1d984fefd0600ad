/*
 * Connects the mixer to SDL. Open starts the audio subsystem, opens the default output and
 * unpauses it; from then on SDL calls Callback, usually on a thread of its own, and Callback has
 * the mixer's Render fill each buffer. SDL holds a raw pointer to this object, so the object and
 * the mixer must both outlive the open device. Close undoes the steps in reverse and can be called
 * repeatedly.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Sound.h"

#include <SDL.h>

#include <cstring>

namespace Engine
{
    SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer) : mixer(mixer) {}

    SdlAudioDevice::~SdlAudioDevice() { Close(); }

    bool SdlAudioDevice::Open(std::string* error)
    {
        if (IsOpen())
            return true;
        if (!subsystemUp)
        {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            {
                if (error)
                    *error = SDL_GetError();
                return false;
            }
            subsystemUp = true;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = Sound::SampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = AudioMixer::Channels;
        wanted.samples = 1024;  // ~23 ms: short enough for taps, long enough for a slow phone
        wanted.callback = [](void* userdata, Uint8* stream, int length) { Callback(userdata, stream, length); };
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No allowed changes: SDL converts to the device's format for us, the mixer stays float stereo.
        deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (deviceId == 0)
        {
            // Copied before the subsystem is shut down, since later SDL calls may replace the
            // error text.
            if (error)
                *error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystemUp = false;
            return false;
        }
        frequency = obtained.freq;
        bufferFrames = obtained.samples;
        // SDL opens devices paused, so no callback arrives until this call.
        SDL_PauseAudioDevice(deviceId, 0);
        return true;
    }

    void SdlAudioDevice::Close()
    {
        // The device goes before its subsystem; each part has its own check, so a second Close
        // does nothing.
        if (deviceId != 0)
        {
            SDL_CloseAudioDevice(deviceId);
            deviceId = 0;
        }
        if (subsystemUp)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystemUp = false;
        }
    }

    std::string SdlAudioDevice::Description() const
    {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string(driver ? driver : "unknown driver") + ", " + std::to_string(frequency) + " Hz stereo, " +
               std::to_string(bufferFrames) + "-frame buffer";
    }

    void SdlAudioDevice::Callback(void* userdata, uint8_t* stream, int length)
    {
        auto* self = static_cast<SdlAudioDevice*>(userdata);
        // A stereo float frame takes 8 bytes, so an 8192-byte buffer is 1024 frames.
        int frames = length / static_cast<int>(sizeof(float) * AudioMixer::Channels);
        self->mixer.Render(reinterpret_cast<float*>(stream), frames);
        // A stray tail that is not a whole frame stays silent.
        int used = frames * static_cast<int>(sizeof(float) * AudioMixer::Channels);
        if (used < length)
            std::memset(stream + used, 0, static_cast<size_t>(length - used));
    }
}
