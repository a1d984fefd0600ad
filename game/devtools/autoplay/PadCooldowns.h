#pragma once

#include "engine/core/Object.h"

#include <vector>

namespace Engine
{
    class GameObject;
}

// Pads the built-in player gave up on for a while, as a player steps off a pad where nothing
// happens and tries it again later.
class PadCooldowns
{
public:
    bool Cooling(const Engine::GameObject* pad, double now) const;
    void Cool(Engine::GameObject* pad, double now, double seconds);

private:
    struct Cooldown
    {
        Engine::Ref<Engine::GameObject> Pad;
        double Until = 0.0;
    };
    std::vector<Cooldown> cooldowns;
};
