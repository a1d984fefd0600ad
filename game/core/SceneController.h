#pragma once

#include "game/core/SceneSingleton.h"

// The per-level hub: wires the level's systems in a fixed order before the first frame, and
// gives each of them access to its neighbours.
class SceneController : public SceneSingleton<SceneController>
{
public:
    void Start() override;
    bool IsWired() const { return wired; }

private:
    // Systems are initialised here, in order, as the level gains them.
    bool wired = false;
};
