#include "game/workers/HunterAssistant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/units/UnitAnimationController.h"
#include "game/core/units/UnitMovement.h"
#include "game/hunting/HunterController.h"
#include "game/hunting/HunterUI.h"
#include "game/production/Collector.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"

void HunterAssistant::Reflect(Engine::TypeBuilder<HunterAssistant>& type)
{
    type.Field("movement", &HunterAssistant::movement)
        .Field("hunter", &HunterAssistant::hunter)
        .Field("aimRange", &HunterAssistant::aimRange)
        .Field("hunterUI", &HunterAssistant::hunterUI)
        .Field("idCollider", &HunterAssistant::idCollider)
        .Field("animationController", &HunterAssistant::animationController);
}

void HunterAssistant::Wire(const Ground& ground)
{
    collector = Engine::Ref<Collector>(ground.collector);
    zombieManager = Engine::Ref<ZombieManager>(ground.zombies);
    UnitMovement* walker = movement.Get();
    Engine::NavMeshAgent* agent = walker != nullptr ? walker->Agent() : nullptr;
    // Wired twice (pre-set-up, then hired on a later level start): keep the agent's own value.
    if (!wired)
        defaultStopDistance = agent != nullptr ? agent->StoppingDistance() : 0.0f;
    wired = true;
    HunterController* own = hunter.Get();
    if (own == nullptr)
    {
        Engine::Log::Error("HunterAssistant - no hunter is set, the assistant cannot hunt", this);
        return;
    }
    own->Init(ground.zombies, hunterUI.Get());
    killSubscription = Engine::Subscription(own->OnKill, [this](Zombie& zombie) { OnHuntSuccess(zombie); });
    own->SwitchZone(true);
}

void HunterAssistant::PreInit(const Ground& ground, HunterAssistantManager*) { Wire(ground); }

void HunterAssistant::Init(const Ground& ground)
{
    Wire(ground);
    if (HunterController* own = hunter.Get())
        own->Reload();
    StartHunt();
}

void HunterAssistant::OnDestroy()
{
    killSubscription.Release();
    pursuedDeathSubscription.Release();
}

// The walk home also runs in huntCoroutine, so a running routine alone does not prove a pursuit;
// the target is null on the way home.
bool HunterAssistant::IsPursuing() const { return pursuedZombie.Get() != nullptr && GetWorld().Routines().IsRunning(huntCoroutine); }

void HunterAssistant::SetStopDistance(float distance)
{
    UnitMovement* walker = movement.Get();
    if (Engine::NavMeshAgent* agent = walker != nullptr ? walker->Agent() : nullptr)
        agent->SetStoppingDistance(distance);
}

void HunterAssistant::StopPursuit()
{
    if (huntCoroutine.IsValid())
        StopRoutine(huntCoroutine);
    huntCoroutine = {};
}

void HunterAssistant::StartHunt()
{
    HunterController* own = hunter.Get();
    ZombieManager* zombies = zombieManager.Get();
    // Out of harpoons (the last one's zombie was caught by someone else in flight): nothing to hunt with.
    Zombie* zombie = zombies != nullptr && own != nullptr && own->IsAmmoLeft()
                         ? zombies->GetClosestZombie(GetTransform().Position(), own->Level())
                         : nullptr;
    if (zombie == nullptr)
    {
        ReturnToBase();
        return;
    }
    returning = false;
    pursuedZombie = Engine::Ref<Zombie>(zombie);
    pursuedDeathSubscription = Engine::Subscription(zombie->OnDeath, [this](Zombie& dead) { OnTargetedZombieDied(dead); });
    // Makes the walk end at aiming distance, 3 units by default, and not on top of the zombie.
    // ReturnToBase puts the agent's own distance back.
    SetStopDistance(aimRange);
    StopPursuit();
    huntCoroutine = StartRoutine(HuntCoroutine(pursuedZombie));
}

Engine::Routine HunterAssistant::HuntCoroutine(Engine::Ref<Zombie> zombie)
{
    UnitMovement* walker = movement.Get();
    Zombie* target = zombie.Get();
    // Without an agent the walk would end at once and the re-pick would never wait.
    if (walker == nullptr || walker->Agent() == nullptr || target == nullptr)
        co_return;
    // The position is read once, so this walks to where the zombie stood at the start and does not
    // follow it.
    co_await walker->GoToPoint(target->GetTransform().Position(), glm::vec3(0.0f));
    // Arrived where the zombie was: pick afresh, usually the same one, and keep closing in.
    StartHunt();
}

// Any catch by its own hunter ends the current walk, even if the zombie was not the pursued one.
// The next step depends on the ammunition left.
void HunterAssistant::OnHuntSuccess(Zombie&)
{
    StopPursuit();
    HunterController* own = hunter.Get();
    if (own == nullptr || !own->IsAmmoLeft())
        ReturnToBase();
    else
        StartHunt();
}

void HunterAssistant::OnTargetedZombieDied(Zombie&)
{
    // The agent is halted first, since its destination belonged to the dead zombie and StartHunt
    // may choose another or none.
    if (UnitMovement* walker = movement.Get())
        walker->StopMovement();
    pursuedDeathSubscription.Release();
    pursuedZombie = nullptr;
    StopPursuit();
    StartHunt();
}

void HunterAssistant::ReturnToBase()
{
    pursuedDeathSubscription.Release();
    // Dropping the target makes IsPursuing false even though a routine is started below.
    pursuedZombie = nullptr;
    StopPursuit();
    returning = true;
    SetStopDistance(defaultStopDistance);
    UnitMovement* walker = movement.Get();
    Collector* home = collector.Get();
    if (walker == nullptr || home == nullptr)
        return;
    // Kept in the same handle as a hunt, so the next StartHunt cancels the walk home.
    huntCoroutine = StartRoutine(walker->GoToPoint(home->AssistantComePoint(), glm::vec3(0.0f)));
}

void HunterAssistant::DropZombiesInto(std::vector<Zombie*>& out)
{
    // Cleared before the check, so the caller gets an empty list and not old entries when no
    // hunter is set.
    out.clear();
    HunterController* own = hunter.Get();
    if (own == nullptr)
        return;
    // Must precede StartHunt: with spent ammunition, StartHunt would only send the worker back to
    // base. The catch is handed over last, into the caller's list.
    own->Reload();
    StartHunt();
    own->DropZombiesInto(out);
}

std::vector<Zombie*> HunterAssistant::DropZombies()
{
    std::vector<Zombie*> caught;
    DropZombiesInto(caught);
    return caught;
}

void HunterAssistant::LateUpdate()
{
    UnitAnimationController* animation = animationController.Get();
    UnitMovement* walker = movement.Get();
    Engine::NavMeshAgent* agent = walker != nullptr ? walker->Agent() : nullptr;
    if (animation == nullptr || agent == nullptr)
        return;
    const glm::vec3 velocity = agent->Velocity();
    // The dot product gives the squared speed, so a velocity of (3, 0, 4) passes 25 and not 5.
    animation->SetWalkAnim(glm::dot(velocity, velocity));
}
