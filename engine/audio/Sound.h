#pragma once

#include <vector>

namespace Engine
{
    // A short mono clip, float samples at the mixer's rate.
    class Sound
    {
    public:
        static constexpr int SampleRate = 44100;

        Sound() = default;
        // Junk samples (NaN, out of range) are cleaned here so the mixer never sees them.
        explicit Sound(std::vector<float> samples);

        const std::vector<float>& Samples() const { return samples; }
        int FrameCount() const { return static_cast<int>(samples.size()); }
        float Duration() const { return static_cast<float>(samples.size()) / SampleRate; }
        bool IsEmpty() const { return samples.empty(); }
        float Peak() const;

    private:
        std::vector<float> samples;
    };
}
