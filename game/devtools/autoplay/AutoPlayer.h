#pragma once

#include "engine/input/Input.h"
#include "game/devtools/autoplay/AutoplayActor.h"
#include "game/devtools/autoplay/AutoplayPerception.h"
#include "game/devtools/autoplay/AutoplayPlanner.h"
#include "game/devtools/autoplay/AutoplaySettings.h"
#include "game/devtools/autoplay/AutoplaySnapshot.h"
#include "game/devtools/autoplay/AutoplayTask.h"
#include "game/devtools/autoplay/NavSteering.h"

namespace Engine
{
    class World;
}

// A built-in player: it looks at the level the way a player looks at the screen and acts only
// through the stick and taps on buttons, the same input path a person uses. Each frame it
// perceives (the level read into a snapshot), plans (the goal picked from the snapshot) and acts
// (the goal turned into the stick and taps).
class AutoPlayer : public Engine::IInputSource
{
public:
    using Settings = AutoplaySettings;
    using Task = AutoplayTask;

    explicit AutoPlayer(Engine::World& world);
    AutoPlayer(Engine::World& world, Settings settings);

    void Poll(Engine::Input& input, double unscaledTime) override;

    Task CurrentTask() const { return planner.Goal().Task; }
    static const char* TaskName(Task task) { return AutoplayTaskName(task); }
    int Taps() const { return actor.Taps(); }
    int Purchases() const { return actor.Purchases(); }
    const NavSteering& Steering() const { return actor.Steering(); }

private:
    // Another level: everything known of the last one goes.
    void Reset();
    void TraceFrame(glm::vec2 stick) const;
    double Now() const;

    Engine::World& world;
    Settings settings;
    double traceEvery = 0.0;
    double nextTrace = 0.0;
    AutoplayPerception perception;
    AutoplayPlanner planner;
    AutoplayActor actor;
    AutoplaySnapshot seen;
};
