#include "game/zombies/ZombieAttack.h"

#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieAnimationController.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieManager.h"

void ZombieAttack::Reflect(Engine::TypeBuilder<ZombieAttack>& type)
{
    type.Field("damageTrigger", &ZombieAttack::damageTrigger)
        .Field("damage", &ZombieAttack::damage)
        .Field("hitDelay", &ZombieAttack::hitDelay)
        .Field("hitCooldown", &ZombieAttack::hitCooldown);
}

void ZombieAttack::Init(Zombie* zombie, ZombieManager* zombieManager)
{
    canHit = true;
    this->zombie = Engine::Ref<Zombie>(zombie);
    if (zombie != nullptr)
    {
        zombieBehaviour = Engine::Ref<ZombieBehaviour>(zombie->Behaviour());
        animationController = Engine::Ref<ZombieAnimationController>(zombie->AnimationController());
    }
    player = IPlayerUnit::Handle(zombieManager != nullptr ? zombieManager->Player() : nullptr);
    staySubscription.Release();
    if (Trigger* trigger = damageTrigger.Get())
        staySubscription = Engine::Subscription(trigger->OnTriggerStayE, [this](Engine::Collider& other) { OnPlayerStay(other); });
}

void ZombieAttack::OnPlayerStay(Engine::Collider&)
{
    // A disabled attack (a caught zombie) bites no more.
    if (!IsActiveAndEnabled())
        return;
    ZombieBehaviour* behaviour = zombieBehaviour.Get();
    if (behaviour == nullptr || behaviour->CurrentBehaviourState() != ZombieBehaviour::BehaviourState::Hunting || !canHit)
        return;
    if (ZombieAnimationController* animation = animationController.Get())
        animation->PlayAttack();
    // Run by the zombie itself: catching it switches this attack off, but a bite already swung lands.
    Zombie* owner = zombie.Get();
    if (owner != nullptr)
        owner->StartRoutine(Hit(player, damage, hitDelay));
    else
        StartRoutine(Hit(player, damage, hitDelay));
    canHit = false;
    StartRoutine(Cooldown());
}

Engine::Routine ZombieAttack::Hit(IPlayerUnit::Handle target, int amount, float delay)
{
    co_await Engine::WaitSeconds{delay};
    // The swing has started: the bite lands even if the player stepped away or the zombie was caught.
    if (IPlayerUnit* live = target.Get())
        live->TakeDamage(amount);
}

Engine::Routine ZombieAttack::Cooldown()
{
    co_await Engine::WaitSeconds{hitCooldown};
    canHit = true;
}
