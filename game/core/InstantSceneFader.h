#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Covers the screen at once on every fade request and starts the level load; the animated
// scene fader takes its place in the main scene.
class InstantSceneFader : public Engine::Component
{
public:
    void Start() override;
    void OnDestroy() override;
    bool Covered() const { return covered; }

private:
    bool covered = true;
    Engine::SubscriptionId fadeSubscription = 0;
    Engine::SubscriptionId loadedSubscription = 0;
};
