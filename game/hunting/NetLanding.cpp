#include "game/hunting/NetLanding.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/hunting/HuntCatch.h"
#include "game/hunting/HuntSight.h"
#include "game/hunting/Net.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"

void NetLanding::Land(Engine::PhysicsWorld* physics, Zombie* target, Net* net, RopeDrawer* rope, int hunterLevel)
{
    if (net != nullptr && target != nullptr && physics != nullptr)
        Gather(*physics, *target, *net, hunterLevel);
    if (net != nullptr)
    {
        net->TurnPhysics(true);
        carried.ConnectPhysically(net->Body());
    }
    carried.ConnectVisually(rope);
}

void NetLanding::Gather(Engine::PhysicsWorld& physics, Zombie& target, Net& net, int hunterLevel)
{
    hits.resize(static_cast<size_t>(net.Capacity()));
    const int found = net.Capacity() > 0 ? physics.OverlapSphere(target.GetTransform().Position(), width, hits, huntedLayers.Value) : 0;
    ZombieManager* manager = zombies.Get();
    for (int i = 0; i < found && manager != nullptr; ++i)
    {
        Zombie* zombie = manager->GetZombie(hits[static_cast<size_t>(i)]);
        if (zombie == nullptr || zombie->IsDead() || zombie->Level() > hunterLevel)
            continue;
        zombie->Kill();
        zombie->OnNet();
        carried.AddZombie(*zombie);
        net.AddItem(&zombie->GetTransform());
        sight.Forget(*zombie);
    }
}
