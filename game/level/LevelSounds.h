#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"

#include <cstdint>

// Gives the level its sounds: shots and catches of the player's hunter, coins coming in,
// coins spent (every purchase) and each new machine. Plays the scene's SoundPlayer cues "shot",
// "catch", "coin", "purchase" and "unlock"; the subscriptions end with this component.
class LevelSounds : public Engine::Component
{
public:
    void Start() override;

    static void Reflect(Engine::TypeBuilder<LevelSounds>& type) {}

private:
    Engine::Subscription shot;
    Engine::Subscription caught;
    Engine::Subscription coins;
    Engine::Subscription levelUp;
    int lastCoins = 0;
    int64_t startFrame = -1;
};
