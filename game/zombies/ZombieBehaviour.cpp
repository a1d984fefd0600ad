#include "game/zombies/ZombieBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "game/player/PlayerController.h"
#include "game/player/StealthController.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieAnimationController.h"
#include "game/zombies/ZombieManager.h"
#include "game/zombies/ZombieUI.h"
#include "game/zombies/ZoneBounds.h"

void ZombieBehaviour::Init(Zombie* zombie, ZombieManager* zombieManager, ZoneBounds* bounds)
{
    state = BehaviourState::Idle;
    player = Engine::Ref<PlayerController>(zombieManager != nullptr ? zombieManager->PlayerController() : nullptr);
    wanderingBounds = Engine::Ref<ZoneBounds>(bounds);
    if (zombie != nullptr)
    {
        animationController = Engine::Ref<ZombieAnimationController>(zombie->AnimationController());
        zombieUI = Engine::Ref<ZombieUI>(zombie->GetZombieUI());
    }
    if (movement.Get() == nullptr)
        movement = GetComponent<UnitMovement>();
    UnsubscribeSight();
    if (Trigger* sight = sightTrigger.Get())
    {
        sightSubscribed = sightTrigger;
        enterSubscription = sight->OnTriggerEnterE.Subscribe([this](Engine::Collider& other) { OnPlayerEnter(other); });
        exitSubscription = sight->OnTriggerExitE.Subscribe([this](Engine::Collider& other) { OnPlayerExit(other); });
    }
    if (UnitMovement* unit = movement.Get())
        unit->SetRandomPriority();
    StartWandering();
}

void ZombieBehaviour::OnDestroy()
{
    UnsubscribeSight();
    UnsubscribeGrass();
}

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

void ZombieBehaviour::StopHandle(Engine::RoutineHandle& handle)
{
    if (handle.IsValid())
        StopRoutine(handle);
    handle = {};
}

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
    StopHandle(currentTempCoroutine);
}

void ZombieBehaviour::StartHunting()
{
    if (ZombieUI* ui = zombieUI.Get())
    {
        ui->HideIcon(ui->QuestionIcon());
        ui->ShowIcon(ui->AlarmIcon());
    }
    state = BehaviourState::Hunting;
    if (UnitMovement* unit = movement.Get())
        if (Engine::NavMeshAgent* agent = unit->Agent())
            agent->SetSpeed(huntingSpeed);
    StopHandle(huntingCoroutine);
    huntingCoroutine = StartRoutine(Hunt());
    if (ZombieAnimationController* animation = animationController.Get())
        animation->SwitchRunning(true);
}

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

Engine::Routine ZombieBehaviour::Wander()
{
    Engine::Random& random = GetWorld().GetRandom();
    while (state == BehaviourState::Idle)
    {
        float low = std::min(randomDelay.x, randomDelay.y);
        float high = std::max(randomDelay.x, randomDelay.y);
        co_await Engine::WaitSeconds{random.Range(low, high)};
        glm::vec3 from = GetTransform().Position();
        while (state == BehaviourState::Idle)
        {
            glm::vec3 step;
            do
                step = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
            while (glm::dot(step, step) > 1.0f);
            glm::vec3 target{from.x + wanderRange * step.x, from.y, from.z + wanderRange * step.z};
            if (ZoneBounds* bounds = wanderingBounds.Get())
                target = bounds->ClampPoint(target);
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
    PlayerController* target = player.Get();
    if (unit != nullptr && target != nullptr)
    {
        // Halt and turn toward the player first.
        glm::vec3 toPlayer = target->GetTransform().Position() - GetTransform().Position();
        toPlayer.y = 0.0f;
        currentTempCoroutine = StartRoutine(unit->FaceDirection(toPlayer));
        co_await Engine::WaitRoutine{currentTempCoroutine};
        currentTempCoroutine = {};
    }
    while (state == BehaviourState::Hunting)
    {
        unit = movement.Get();
        target = player.Get();
        if (unit != nullptr && target != nullptr && unit->Agent() != nullptr)
            unit->Agent()->SetDestination(target->GetTransform().Position());
        co_await Engine::WaitSeconds{pathUpdateFrequency};
    }
}

void ZombieBehaviour::SubscribeGrass()
{
    UnsubscribeGrass();
    PlayerController* target = player.Get();
    StealthController* stealth = target != nullptr ? target->StealthController() : nullptr;
    if (stealth == nullptr)
        return;
    grassSource = Engine::Ref<Engine::Component>(stealth);
    grassSubscription = stealth->OnGrass.Subscribe([this](bool enter) { OnPlayerInGrass(enter); });
}

void ZombieBehaviour::UnsubscribeGrass()
{
    if (auto* stealth = dynamic_cast<StealthController*>(grassSource.Get()))
        stealth->OnGrass.Unsubscribe(grassSubscription);
    grassSource = nullptr;
    grassSubscription = 0;
}

void ZombieBehaviour::UnsubscribeSight()
{
    if (Trigger* sight = sightSubscribed.Get())
    {
        sight->OnTriggerEnterE.Unsubscribe(enterSubscription);
        sight->OnTriggerExitE.Unsubscribe(exitSubscription);
    }
    sightSubscribed = nullptr;
}

void ZombieBehaviour::OnPlayerEnter(Engine::Collider&)
{
    if (state == BehaviourState::Dead)
        return;
    SubscribeGrass();
    PlayerController* target = player.Get();
    StealthController* stealth = target != nullptr ? target->StealthController() : nullptr;
    if (stealth == nullptr || !stealth->IsHidden())
    {
        StopWandering();
        StartHunting();
    }
}

void ZombieBehaviour::OnPlayerExit(Engine::Collider&)
{
    if (state == BehaviourState::Dead)
        return;
    UnsubscribeGrass();
    StopHunting();
    StartWandering();
}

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

void ZombieBehaviour::Kill()
{
    state = BehaviourState::Dead;
    UnsubscribeGrass();
    StopWandering();
    StopHunting();
    if (UnitMovement* unit = movement.Get())
    {
        unit->StopMovement();
        if (Engine::NavMeshAgent* agent = unit->Agent())
            agent->SetEnabled(false);
    }
    if (Engine::GameObject* sight = SightTrigger())
        sight->SetActive(false);
    if (Engine::GameObject* zone = alertZone.Get())
    {
        Engine::Tweens::Kill(zone);
        auto shrink = Engine::Tweens::Scale(zone->GetTransform(), 0.0f, alertZoneHideDuration);
        shrink->SetEase(alertZoneHideEase);
        Engine::Ref<Engine::GameObject> held(zone);
        shrink->OnComplete([held] {
            if (Engine::GameObject* live = held.Get())
                live->SetActive(false);
        });
    }
}
