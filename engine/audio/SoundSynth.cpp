/*
 * Builds each clip one sample at a time from sine, square or noise sources and hands the buffer to
 * Sound, which clamps it. The one-shot clips are shaped by Envelope, while the looping one goes
 * without it. Make maps a name to its generator and synthesizes the clip anew on every call.
 */
#include "engine/audio/SoundSynth.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine
{
    namespace
    {
        constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

        int Frames(float seconds) { return static_cast<int>(std::lround(seconds * Sound::SampleRate)); }

        // Linear attack, then a squared fall that reaches exactly zero at the end: no clicks.
        float Envelope(int frame, int frames, float attackSeconds)
        {
            // Dividing by frames - 1 puts the last frame exactly at the duration, where the fall
            // reaches 0. The attack must be shorter than the clip. Halfway down the fall, rest is
            // 0.5 and the gain 0.25.
            float t = static_cast<float>(frame) / Sound::SampleRate;
            float duration = static_cast<float>(frames - 1) / Sound::SampleRate;
            if (t < attackSeconds)
                return t / attackSeconds;
            float rest = 1.0f - (t - attackSeconds) / (duration - attackSeconds);
            // Rounding can push rest just below 0, and squaring would turn that back into a
            // positive gain.
            return rest <= 0.0f ? 0.0f : rest * rest;
        }

        // xorshift32: tiny and the same everywhere, unlike std distributions.
        class Noise
        {
        public:
            // The seed must not be 0: xorshift would then stay at 0 and every sample would be -1.
            explicit Noise(uint32_t seed) : state(seed) {}
            float Next()
            {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                // Maps the 32-bit state onto -1..1.
                return static_cast<float>(state) / 2147483648.0f - 1.0f;
            }

        private:
            uint32_t state;
        };

        float Square(float phase) { return std::sin(phase) >= 0.0f ? 1.0f : -1.0f; }
    }

    Sound SoundSynth::Pop()
    {
        int frames = Frames(0.08f);
        std::vector<float> samples(frames);
        float phase = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            float k = static_cast<float>(i) / frames;
            // The pitch slides from 700 Hz towards 200 Hz. Adding each sample's step to the phase
            // keeps the wave continuous while the frequency changes.
            phase += TwoPi * (700.0f - 500.0f * k) / Sound::SampleRate;
            samples[i] = 0.6f * Envelope(i, frames, 0.002f) * std::sin(phase);
        }
        return Sound(std::move(samples));
    }

    Sound SoundSynth::Coin()
    {
        // Two rising notes, the second longer; the phase runs on so the step does not click.
        int frames = Frames(0.35f);
        // The first 3087 of 15435 frames play the lower note.
        int firstNote = Frames(0.07f);
        std::vector<float> samples(frames);
        float phase = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            float frequency = i < firstNote ? 987.77f : 1318.51f;
            phase += TwoPi * frequency / Sound::SampleRate;
            // The square part adds brightness. The two weights sum to 0.85, so after the 0.45 gain
            // the peak stays under 0.39.
            float tone = 0.6f * std::sin(phase) + 0.25f * Square(phase);
            samples[i] = 0.45f * Envelope(i, frames, 0.003f) * tone;
        }
        return Sound(std::move(samples));
    }

    Sound SoundSynth::Shot()
    {
        int frames = Frames(0.22f);
        std::vector<float> samples(frames);
        Noise noise(0x5407u);
        float phase = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            float k = static_cast<float>(i) / frames;
            phase += TwoPi * (140.0f - 90.0f * k) / Sound::SampleRate;
            // The noise gets its own squared fade on top of the envelope, so the crack dies away
            // sooner than the low tone, which sinks from 140 Hz towards 50 Hz.
            float crack = noise.Next() * (1.0f - k) * (1.0f - k);
            samples[i] = Envelope(i, frames, 0.001f) * (0.45f * crack + 0.4f * std::sin(phase));
        }
        return Sound(std::move(samples));
    }

    Sound SoundSynth::Splash()
    {
        // Low-passed noise with a slower attack: water, not a hiss.
        int frames = Frames(0.5f);
        std::vector<float> samples(frames);
        Noise noise(0x5b1a5u);
        float filtered = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            // One-pole filter: each sample moves 18% of the way to the new noise value, which
            // smooths out the high frequencies. That also lowers the level, hence the 1.4 gain
            // below; peaks beyond 1 are clamped by Sound.
            filtered += 0.18f * (noise.Next() - filtered);
            samples[i] = 1.4f * Envelope(i, frames, 0.02f) * filtered;
        }
        return Sound(std::move(samples));
    }

    Sound SoundSynth::Hum()
    {
        // Every partial fits a whole number of cycles into the clip, so it loops seamlessly.
        int frames = Frames(0.5f);
        std::vector<float> samples(frames);
        for (int i = 0; i < frames; ++i)
        {
            float t = static_cast<float>(i) / Sound::SampleRate;
            float wobble = 1.0f + 0.15f * std::sin(TwoPi * 4.0f * t);
            // In 0.5 s the partials make 55, 110 and 165 cycles and the 4 Hz wobble makes 2.
            // Changing the length or a frequency must keep these whole, and a fade here would be
            // heard at every loop.
            samples[i] = 0.22f * wobble *
                         (std::sin(TwoPi * 110.0f * t) + 0.45f * std::sin(TwoPi * 220.0f * t) + 0.2f * std::sin(TwoPi * 330.0f * t));
        }
        return Sound(std::move(samples));
    }

    std::optional<Sound> SoundSynth::Make(std::string_view name)
    {
        if (name == "pop")
            return Pop();
        if (name == "coin")
            return Coin();
        if (name == "shot")
            return Shot();
        if (name == "splash")
            return Splash();
        if (name == "hum")
            return Hum();
        return std::nullopt;
    }

    const std::vector<std::string>& SoundSynth::Names()
    {
        // Keep in step with Make: a name added only there is not listed, and one added only here
        // yields no sound.
        static const std::vector<std::string> names{"pop", "coin", "shot", "splash", "hum"};
        return names;
    }
}
