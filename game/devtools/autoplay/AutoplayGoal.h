#pragma once

#include "engine/core/Object.h"
#include "game/devtools/autoplay/AutoplayTask.h"

#include <cstddef>
#include <limits>

namespace Engine
{
    class GameObject;
}
class Extractor;
class UpgradableProperty;

// What the built-in player is after: the task and what it is done on.
struct AutoplayGoal
{
    static constexpr size_t NoShop = std::numeric_limits<size_t>::max();

    AutoplayTask Task = AutoplayTask::Wait;
    Engine::Ref<Engine::GameObject> Pad;
    Engine::Ref<Extractor> Machine;
    const UpgradableProperty* Upgrade = nullptr;
    // Which of the known shops the upgrade is bought at.
    size_t Shop = NoShop;
};
