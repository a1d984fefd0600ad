#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Stands in for the animated fader in the small test projects: covers at once on every fade
// request and starts the level load, so level flow tests need no UI.
class TestInstantFader : public Engine::Component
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
