#pragma once

#include "engine/core/InlineFunction.h"

#include <glm/glm.hpp>

// The level's coin flight as the UI framework sees it: coin icons fly from a screen point to the
// coin counter, and onArrived runs once they all have. The callback keeps small captures inline,
// so a flight asked for every frame allocates nothing.
class ICoinsFlight
{
public:
    virtual ~ICoinsFlight() = default;
    // spawnPosition in screen pixels from the top-left.
    virtual void FlyCoins(glm::vec2 spawnPosition, int count, Engine::InlineFunction<void()> onArrived) = 0;
};
