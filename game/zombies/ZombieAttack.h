#pragma once

#include "engine/physics/Collider.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/units/IPlayerUnit.h"

class Zombie;
class ZombieAnimationController;
class ZombieBehaviour;
class ZombieManager;

// A chasing zombie bites the player standing in its reach: the swing starts at once, the bite
// lands hitDelay later, and the next swing waits for hitCooldown.
class ZombieAttack : public ImprovedBehaviour
{
public:
    void Init(Zombie* zombie, ZombieManager* zombieManager);
    bool CanHit() const { return canHit; }

    static void Reflect(Engine::TypeBuilder<ZombieAttack>& type);

private:
    void OnPlayerStay(Engine::Collider& other);
    static Engine::Routine Hit(IPlayerUnit::Handle target, int amount, float delay);
    Engine::Routine Cooldown();

    Engine::Ref<Trigger> damageTrigger;
    int damage = 1;
    float hitDelay = 0.25f;
    float hitCooldown = 2.0f;
    bool canHit = true;
    Engine::Ref<Zombie> zombie;
    IPlayerUnit::Handle player;
    Engine::Ref<ZombieBehaviour> zombieBehaviour;
    Engine::Ref<ZombieAnimationController> animationController;
    Engine::Subscription staySubscription;
};
