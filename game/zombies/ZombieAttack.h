#pragma once

#include "engine/physics/Collider.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/Trigger.h"

class PlayerController;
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
    void OnDestroy() override;
    bool CanHit() const { return canHit; }

    static void Reflect(Engine::TypeBuilder<ZombieAttack>& type);

private:
    void OnPlayerStay(Engine::Collider& other);
    static Engine::Routine Hit(Engine::Ref<PlayerController> target, int amount, float delay);
    Engine::Routine Cooldown();

    Engine::Ref<Trigger> damageTrigger;
    int damage = 1;
    float hitDelay = 0.25f;
    float hitCooldown = 2.0f;
    bool canHit = true;
    Engine::Ref<Zombie> zombie;
    Engine::Ref<PlayerController> player;
    Engine::Ref<ZombieBehaviour> zombieBehaviour;
    Engine::Ref<ZombieAnimationController> animationController;
    Engine::Ref<Trigger> subscribedTo;
    Engine::SubscriptionId staySubscription = 0;
};
