#pragma once

#include <cstdint>
#include <random>

namespace Engine
{
    // The world's one source of random draws, so a seed reproduces a whole run.
    class Random
    {
    public:
        explicit Random(uint64_t seed = 0) : engine(seed) {}
        void Seed(uint64_t seed) { engine.seed(seed); }
        // Uniform in [0, 1).
        float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine) * 0.99999994f; }
        // Uniform in [min, max] for floats.
        float Range(float min, float max) { return min + (max - min) * Value(); }
        // Uniform in [min, max) for integers; min when the range is empty.
        int Range(int min, int max)
        {
            if (max <= min)
                return min;
            return std::uniform_int_distribution<int>(min, max - 1)(engine);
        }
        uint64_t NextSeed() { return engine(); }
        std::mt19937_64& Engine() { return engine; }

    private:
        std::mt19937_64 engine;
    };
}
