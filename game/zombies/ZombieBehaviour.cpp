#include "game/zombies/ZombieBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieAnimationController.h"
#include "game/zombies/ZombieManager.h"
#include "game/zombies/ZombieUI.h"
#include "game/zombies/ZoneBounds.h"

// Can be run again: old sight subscriptions are released before new ones are made, and
// StartWandering replaces a running loop. Wandering starts last because it needs movement and the
// bounds in place.
void ZombieBehaviour::Init(Zombie* zombie, ZombieManager* zombieManager, ZoneBounds* bounds)
{
    state = BehaviourState::Idle;
    player = IPlayerUnit::Handle(zombieManager != nullptr ? zombieManager->Player() : nullptr);
    wanderingBounds = Engine::Ref<ZoneBounds>(bounds);
    if (zombie != nullptr)
    {
        animationController = Engine::Ref<ZombieAnimationController>(zombie->AnimationController());
        zombieUI = Engine::Ref<ZombieUI>(zombie->GetZombieUI());
    }
    // A movement set in the scene data wins; the component on the same object is only the
    // fallback.
    if (movement.Get() == nullptr)
        movement = GetComponent<UnitMovement>();
    enterSubscription.Release();
    exitSubscription.Release();
    if (Trigger* sight = sightTrigger.Get())
    {
        enterSubscription = Engine::Subscription(sight->OnTriggerEnterE, [this](Engine::Collider& other) { OnPlayerEnter(other); });
        exitSubscription = Engine::Subscription(sight->OnTriggerExitE, [this](Engine::Collider& other) { OnPlayerExit(other); });
    }
    if (UnitMovement* unit = movement.Get())
        unit->SetRandomPriority();
    StartWandering();
}

// Passes on the squared speed, which saves a square root: an agent moving at 4 units per second
// reports 16.
void ZombieBehaviour::LateUpdate()
{
    ZombieAnimationController* animation = animationController.Get();
    UnitMovement* unit = movement.Get();
    if (animation == nullptr || unit == nullptr || unit->Agent() == nullptr)
        return;
    glm::vec3 velocity = unit->Agent()->Velocity();
    animation->SetWalkAnim(glm::dot(velocity, velocity));
}

Engine::GameObject* ZombieBehaviour::SightTrigger() const
{
    Trigger* sight = sightTrigger.Get();
    return sight != nullptr ? &sight->GetGameObject() : nullptr;
}

// Emptying the handle afterwards makes a second call harmless, so callers can stop a routine
// without checking whether it runs.
void ZombieBehaviour::StopHandle(Engine::RoutineHandle& handle)
{
    if (handle.IsValid())
        StopRoutine(handle);
    handle = {};
}

// The state is set before the routine starts, because Wander leaves at once unless it finds Idle.
void ZombieBehaviour::StartWandering()
{
    state = BehaviourState::Idle;
    if (UnitMovement* unit = movement.Get())
        if (Engine::NavMeshAgent* agent = unit->Agent())
            agent->SetSpeed(idleSpeed);
    // One wander loop at a time: a hidden player leaving sight restarts it rather than doubling it.
    StopHandle(wanderingCoroutine);
    wanderingCoroutine = StartRoutine(Wander());
}

void ZombieBehaviour::StopWandering()
{
    StopHandle(wanderingCoroutine);
    // This is the turn toward the player that Hunt starts as a routine of its own, so stopping
    // Hunt's handle is not relied on to end it.
    StopHandle(currentTempCoroutine);
}

void ZombieBehaviour::StartHunting()
{
    if (ZombieUI* ui = zombieUI.Get())
    {
        ui->HideIcon(ui->QuestionIcon());
        ui->ShowIcon(ui->AlarmIcon());
    }
    // Must precede the start of Hunt, whose chase loop runs only in this state.
    state = BehaviourState::Hunting;
    if (UnitMovement* unit = movement.Get())
        if (Engine::NavMeshAgent* agent = unit->Agent())
            agent->SetSpeed(huntingSpeed);
    StopHandle(huntingCoroutine);
    huntingCoroutine = StartRoutine(Hunt());
    if (ZombieAnimationController* animation = animationController.Get())
        animation->SwitchRunning(true);
}

// Leaves state alone: the caller decides what follows, StartWandering setting Idle and Kill having
// already set Dead.
void ZombieBehaviour::StopHunting()
{
    if (ZombieUI* ui = zombieUI.Get())
    {
        ui->HideAlarmIcon();
        ui->ShowQuestionIcon();
    }
    StartRoutine(HideQuestionLater());
    if (ZombieAnimationController* animation = animationController.Get())
        animation->SwitchRunning(false);
    StopHandle(huntingCoroutine);
}

void ZombieBehaviour::SwitchToHunting()
{
    StopWandering();
    StartHunting();
}

void ZombieBehaviour::SwitchToWandering()
{
    StopHunting();
    StartWandering();
}

Engine::Routine ZombieBehaviour::HideQuestionLater()
{
    co_await Engine::WaitSeconds{questionMarkDuration};
    if (ZombieUI* ui = zombieUI.Get())
        ui->HideQuestionIcon();
}

// The outer loop pauses and takes the current position as centre; the inner loop tries targets
// around that centre until one can be reached. A walk that ends breaks to the outer loop, so the
// next pause and centre start from the new place.
Engine::Routine ZombieBehaviour::Wander()
{
    Engine::Random& random = GetWorld().GetRandom();
    while (state == BehaviourState::Idle)
    {
        // Sorting the pair lets randomDelay be entered in either order.
        float low = std::min(randomDelay.x, randomDelay.y);
        float high = std::max(randomDelay.x, randomDelay.y);
        co_await Engine::WaitSeconds{random.Range(low, high)};
        glm::vec3 from = GetTransform().Position();
        while (state == BehaviourState::Idle)
        {
            glm::vec3 step;
            // Points outside the unit sphere are drawn again, which keeps corners of the cube out.
            // Height is then dropped, so targets stay within wanderRange and gather somewhat
            // toward the centre.
            do
                step = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
            while (glm::dot(step, step) > 1.0f);
            // From (10, 0, 5) with range 3 and step (0.5, 0.2, -0.4) the target is (11.5, 0, 3.8),
            // before the zone clamps it.
            glm::vec3 target{from.x + wanderRange * step.x, from.y, from.z + wanderRange * step.z};
            if (ZoneBounds* bounds = wanderingBounds.Get())
                target = bounds->ClampPoint(target);
            // Waiting a frame per try keeps a run of unreachable targets from spinning inside a
            // single frame. Movement and state are read after the wait since either may have
            // changed meanwhile.
            co_await Engine::WaitFrame{};
            UnitMovement* unit = movement.Get();
            if (unit == nullptr || state != BehaviourState::Idle)
                co_return;
            if (unit->CanReachPoint(target))
            {
                co_await unit->GoToPoint(target, target - GetTransform().Position());
                break;
            }
            // Unreachable: another target around the same spot on the next frame, with no new pause.
        }
    }
}

Engine::Routine ZombieBehaviour::Hunt()
{
    UnitMovement* unit = movement.Get();
    Engine::Transform* target = player.Transform();
    if (unit != nullptr && target != nullptr)
    {
        // Halt and turn toward the player first.
        glm::vec3 toPlayer = target->Position() - GetTransform().Position();
        toPlayer.y = 0.0f;
        currentTempCoroutine = StartRoutine(unit->FaceDirection(toPlayer));
        co_await Engine::WaitRoutine{currentTempCoroutine};
        currentTempCoroutine = {};
    }
    while (state == BehaviourState::Hunting)
    {
        unit = movement.Get();
        target = player.Transform();
        if (unit != nullptr && target != nullptr && unit->Agent() != nullptr)
        {
            const glm::vec3 destination = BoundedChasePoint(target->Position());
            // A player out of the zone is followed only to its edge; once there the zombie gives up
            // and wanders back, so none trails the player through the gate into the base.
            if (PlayerOutOfZone(target->Position()) && ReachedXZ(destination))
            {
                StopHunting();
                StartWandering();
                co_return;
            }
            unit->Agent()->SetDestination(destination);
        }
        co_await Engine::WaitSeconds{pathUpdateFrequency};
    }
}

glm::vec3 ZombieBehaviour::BoundedChasePoint(glm::vec3 playerPosition) const
{
    const glm::vec3 chase = ChasePoint(playerPosition);
    ZoneBounds* bounds = wanderingBounds.Get();
    return bounds != nullptr ? bounds->ClampPoint(chase) : chase;
}

bool ZombieBehaviour::PlayerOutOfZone(glm::vec3 playerPosition) const
{
    ZoneBounds* bounds = wanderingBounds.Get();
    if (bounds == nullptr)
        return false;
    const glm::vec3 inside = bounds->ClampPoint(playerPosition);
    return inside.x != playerPosition.x || inside.z != playerPosition.z;
}

bool ZombieBehaviour::ReachedXZ(glm::vec3 point) const
{
    glm::vec3 offset = point - GetTransform().Position();
    offset.y = 0.0f;
    return glm::dot(offset, offset) <= boundReachDistance * boundReachDistance;
}

glm::vec3 ZombieBehaviour::ChasePoint(glm::vec3 playerPosition) const
{
    glm::vec3 fromPlayer = GetTransform().Position() - playerPosition;
    fromPlayer.y = 0.0f;
    const float distance = glm::length(fromPlayer);
    // Guards the division below; a zombie on the player's very spot has no side to keep to.
    if (chaseDistance <= 0.0f || distance < 1e-4f)
        return playerPosition;
    // With chaseDistance 1 and the zombie 4 units away, the goal lies 1 unit from the player on
    // the zombie's side. At 0.6 units the smaller value wins and the goal is the zombie's own
    // ground position, so it does not back off.
    return playerPosition + fromPlayer * (std::min(chaseDistance, distance) / distance);
}

// Releasing first keeps a repeated entry into sight from subscribing twice.
void ZombieBehaviour::SubscribeGrass()
{
    grassSubscription.Release();
    IPlayerUnit* target = player.Get();
    Engine::Event<bool>* grass = target != nullptr ? target->GrassEvent() : nullptr;
    if (grass != nullptr)
        grassSubscription = Engine::Subscription(*grass, [this](bool enter) { OnPlayerInGrass(enter); });
}

// Grass is watched from here even when the player is hidden: the zombie keeps wandering, and the
// event starts the hunt once the player steps out.
void ZombieBehaviour::OnPlayerEnter(Engine::Collider&)
{
    if (state == BehaviourState::Dead)
        return;
    SubscribeGrass();
    IPlayerUnit* target = player.Get();
    if (target == nullptr || !target->IsHiddenInGrass())
    {
        StopWandering();
        StartHunting();
    }
}

void ZombieBehaviour::OnPlayerExit(Engine::Collider&)
{
    if (state == BehaviourState::Dead)
        return;
    // Out of sight, leaving the grass must not start a hunt.
    grassSubscription.Release();
    StopHunting();
    StartWandering();
}

// Subscribed only while the player is in sight, so leaving the grass can lead straight to a chase.
void ZombieBehaviour::OnPlayerInGrass(bool enter)
{
    if (state == BehaviourState::Dead)
        return;
    if (enter)
    {
        StopHunting();
        StartWandering();
    }
    else
    {
        StopWandering();
        StartHunting();
    }
}

// Dead is set first, so handlers triggered by the steps below return early and no loop finds its
// state again.
void ZombieBehaviour::Kill()
{
    state = BehaviourState::Dead;
    grassSubscription.Release();
    StopWandering();
    StopHunting();
    if (UnitMovement* unit = movement.Get())
    {
        unit->StopMovement();
        if (Engine::NavMeshAgent* agent = unit->Agent())
            agent->SetEnabled(false);
    }
    // Should switching the trigger off raise an exit event, OnPlayerExit sees Dead and does not
    // restart wandering.
    if (Engine::GameObject* sight = SightTrigger())
        sight->SetActive(false);
    if (Engine::GameObject* zone = alertZone.Get())
    {
        // Ends earlier tweens on the zone so that they cannot fight the shrink over its scale.
        Engine::Tweens::Kill(zone);
        auto shrink = Engine::Tweens::Scale(zone->GetTransform(), 0.0f, alertZoneHideDuration);
        shrink->SetEase(alertZoneHideEase);
        // The callback holds a Ref and looks it up again, since the zone may be destroyed before
        // the shrink ends.
        Engine::Ref<Engine::GameObject> held(zone);
        shrink->OnComplete(
            [held]
            {
                if (Engine::GameObject* live = held.Get())
                    live->SetActive(false);
            });
    }
}
