#pragma once

#include "game/core/input/SwipeDirection.h"

#include <glm/glm.hpp>

// One classified press-release pair, positions in screen pixels with y up.
struct SwipeData
{
    glm::vec2 StartPosition{0.0f};
    glm::vec2 EndPosition{0.0f};
    SwipeDirection Direction = SwipeDirection::None;
};
