#pragma once

#include <glm/glm.hpp>

#include <functional>

// The level's coin flight as the UI framework sees it: coin icons fly from a screen point to the
// coin counter, and onArrived runs once they all have.
class ICoinsFlight
{
public:
    virtual ~ICoinsFlight() = default;
    // spawnPosition in screen pixels from the top-left.
    virtual void FlyCoins(glm::vec2 spawnPosition, int count, std::function<void()> onArrived) = 0;
};
