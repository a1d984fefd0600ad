#pragma once

#include "engine/core/Object.h"
#include "engine/scene/FieldCodec.h"

#include <vector>

namespace Engine
{
    class Collider;
    class PhysicsWorld;
}
class HuntCatch;
class HuntSight;
class Net;
class RopeDrawer;
class Zombie;
class ZombieManager;

// Where a thrown net lands: every catchable zombie within its width goes into it, and the net
// is dragged home on its rope. The width and the layers are the hunter's fields.
class NetLanding
{
public:
    NetLanding(const float& width, const Engine::LayerMask& huntedLayers, const Engine::Ref<ZombieManager>& zombies, HuntSight& sight,
               HuntCatch& carried)
        : width(width), huntedLayers(huntedLayers), zombies(zombies), sight(sight), carried(carried)
    {
    }

    void Land(Engine::PhysicsWorld* physics, Zombie* target, Net* net, RopeDrawer* rope, int hunterLevel);

private:
    void Gather(Engine::PhysicsWorld& physics, Zombie& target, Net& net, int hunterLevel);

    const float& width;
    const Engine::LayerMask& huntedLayers;
    const Engine::Ref<ZombieManager>& zombies;
    HuntSight& sight;
    HuntCatch& carried;
    std::vector<Engine::Collider*> hits;
};
