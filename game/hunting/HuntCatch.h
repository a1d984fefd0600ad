#pragma once

#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace Engine
{
    class Rigidbody;
}
class RopeDrawer;
class Zombie;

// What a hunter drags home: the zombies caught, the bodies the ropes pull (a harpooned zombie's
// bone, or a whole net) and the ropes drawn to them.
class HuntCatch
{
public:
    void Reserve(size_t capacity);
    void AddZombie(Zombie& zombie);
    void ConnectVisually(RopeDrawer* rope);
    void ConnectPhysically(Engine::Rigidbody* body);
    // The rope pull: a pure spring toward the anchor.
    void Pull(glm::vec3 anchor, float strength) const;
    // Hands over every zombie still there, in catching order, and forgets everything carried.
    void DropInto(std::vector<Zombie*>& out);

    int Count() const { return static_cast<int>(zombies.size()); }
    bool Empty() const { return items.empty(); }
    const std::vector<Engine::Ref<Zombie>>& Zombies() const { return zombies; }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& Items() const { return items; }
    const std::vector<Engine::Ref<RopeDrawer>>& Ropes() const { return ropes; }

private:
    std::vector<Engine::Ref<Zombie>> zombies;
    std::vector<Engine::Ref<Engine::Rigidbody>> items;
    std::vector<Engine::Ref<RopeDrawer>> ropes;
};
