#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    class AudioMixer;

    // The SDL audio device the mixer plays through; its callback pulls from AudioMixer::Render.
    // Brings up only SDL's audio subsystem and shuts only that down.
    class SdlAudioDevice
    {
    public:
        explicit SdlAudioDevice(AudioMixer& mixer);
        ~SdlAudioDevice();
        SdlAudioDevice(const SdlAudioDevice&) = delete;
        SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

        // False with SDL's reason when there is no driver or device.
        bool Open(std::string* error);
        void Close();
        bool IsOpen() const { return deviceId != 0; }
        // Driver and format, for the log.
        std::string Description() const;

    private:
        static void Callback(void* userdata, uint8_t* stream, int length);

        AudioMixer& mixer;
        uint32_t deviceId = 0;
        bool subsystemUp = false;
        int frequency = 0;
        int bufferFrames = 0;
    };
}
