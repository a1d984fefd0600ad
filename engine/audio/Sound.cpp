/*
 * Replaces NaN and infinite samples with 0 and clamps the rest to -1..1, which also keeps Peak
 * within 0..1 (0 when empty).
 */
#include "engine/audio/Sound.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    Sound::Sound(std::vector<float> values) : samples(std::move(values))
    {
        for (float& sample : samples)
            sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    }

    float Sound::Peak() const
    {
        float peak = 0.0f;
        for (float sample : samples)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }
}
