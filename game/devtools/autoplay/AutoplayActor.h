#pragma once

#include "game/devtools/autoplay/AutoplayGoal.h"
#include "game/devtools/autoplay/AutoplaySettings.h"
#include "game/devtools/autoplay/AutoplaySnapshot.h"
#include "game/devtools/autoplay/NavSteering.h"

#include <glm/glm.hpp>

namespace Engine
{
    class Button;
    class Input;
    class NavigationWorld;
}

// The built-in player's hands: it turns the goal into the stick and taps, through the same input
// a person's fingers reach.
class AutoplayActor
{
public:
    AutoplayActor(const AutoplaySettings& settings, bool trace) : settings(settings), steering(settings.Steering), trace(trace) {}

    void SetNavigation(const Engine::NavigationWorld* navigation) { steering.SetNavigation(navigation); }
    // A new goal: the walk so far is dropped.
    void Clear() { steering.Clear(); }
    // Lifts the finger once a tap has been held long enough.
    void ReleaseTap(Engine::Input& input, double now);
    void Tap(Engine::Input& input, Engine::Button& button, double now);
    void TapCorner(Engine::Input& input, double now);
    void CountPurchase() { ++purchaseTaps; }
    // The stick for this frame.
    glm::vec2 Move(const AutoplayGoal& goal, const AutoplaySnapshot& seen);

    bool TapHeld() const { return tapHeld; }
    bool Arrived() const { return steering.Arrived(); }
    int Taps() const { return taps; }
    int Purchases() const { return purchaseTaps; }
    const NavSteering& Steering() const { return steering; }

private:
    glm::vec2 Hunt(const AutoplaySnapshot& seen);
    void Press(Engine::Input& input, glm::vec2 at, double now);

    const AutoplaySettings& settings;
    NavSteering steering;
    bool trace = false;
    bool tapHeld = false;
    double tapRelease = 0.0;
    glm::vec2 tapPosition{0.0f};
    int taps = 0;
    int purchaseTaps = 0;
    double wrongSideSince = -1.0;
    double recrossUntil = 0.0;
};
