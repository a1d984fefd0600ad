#pragma once

#include "game/motion/shockwave/ShockWaveSourcePreset.h"

#include <glm/glm.hpp>

#include <memory>

namespace Veltrix::ShockWave
{
    // One emitted shock: its preset and where it started. The start travels with the shock, so
    // two shocks of one preset in flight each push away from their own epicentre.
    struct Shock
    {
        std::shared_ptr<const ShockWaveSourcePreset> Preset;
        glm::vec3 SourcePosition{0.0f};
    };
}
