#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    // A solid obstacle: an upright box turned about the vertical axis. Nothing on or inside it is walkable.
    struct NavBox
    {
        glm::vec3 Center{0.0f};
        glm::vec3 HalfExtents{0.5f};
        float YawDegrees = 0.0f;
    };
}
