#pragma once

#include "engine/physics/Collider.h"
#include "engine/tween/EaseField.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/units/IPlayerUnit.h"
#include "game/core/units/UnitMovement.h"

#include <glm/glm.hpp>

class Zombie;
class ZombieAnimationController;
class ZombieManager;
class ZombieUI;
class ZoneBounds;

// The brain of a live zombie: it wanders inside its zone, chases the player it sees unless the
// player hides in grass, and shuts down for good when caught.
class ZombieBehaviour : public ImprovedBehaviour
{
public:
    // ZombieAttack reads this through CurrentBehaviourState and bites only in Hunting.
    enum class BehaviourState : int32_t
    {
        Idle = 0,
        Hunting = 1,
        Dead = 2,
    };

    // Call before the other methods; it also starts the first wander. A null manager leaves the
    // player handle empty, and null bounds leave wander targets unclamped.
    void Init(Zombie* zombie, ZombieManager* zombieManager, ZoneBounds* bounds);
    // Ends the routines, disables the agent and sight object, and shrinks the alert zone away.
    void Kill();
    void LateUpdate() override;

    BehaviourState CurrentBehaviourState() const { return state; }
    // Ends wandering before the chase starts, without consulting sight or grass.
    void SwitchToHunting();
    void SwitchToWandering();

    void OnPlayerEnter(Engine::Collider& collider);
    void OnPlayerExit(Engine::Collider& collider);
    void OnPlayerInGrass(bool enter);

    UnitMovement* Movement() const { return movement.Get(); }
    Engine::GameObject* SightTrigger() const;
    Engine::GameObject* AlertZone() const { return alertZone.Get(); }
    float QuestionMarkDuration() const { return questionMarkDuration; }

    static void Reflect(Engine::TypeBuilder<ZombieBehaviour>& type)
    {
        type.Field("movement", &ZombieBehaviour::movement)
            .Field("pathUpdateFrequency", &ZombieBehaviour::pathUpdateFrequency)
            .Field("idleSpeed", &ZombieBehaviour::idleSpeed)
            .Field("huntingSpeed", &ZombieBehaviour::huntingSpeed)
            .Field("alertZone", &ZombieBehaviour::alertZone)
            .Field("alertZoneHideDuration", &ZombieBehaviour::alertZoneHideDuration)
            .Field("alertZoneHideEase", &ZombieBehaviour::alertZoneHideEase)
            .Field("sightTrigger", &ZombieBehaviour::sightTrigger)
            .Field("questionMarkDuration", &ZombieBehaviour::questionMarkDuration)
            .Field("wanderRange", &ZombieBehaviour::wanderRange)
            .Field("randomDelay", &ZombieBehaviour::randomDelay)
            .Field("chaseDistance", &ZombieBehaviour::chaseDistance)
            .Field("boundReachDistance", &ZombieBehaviour::boundReachDistance);
    }

private:
    void StartWandering();
    void StopWandering();
    void StartHunting();
    void StopHunting();
    void SubscribeGrass();
    // Where a chaser heads: short of the player by its reach, on the side it comes from.
    glm::vec3 ChasePoint(glm::vec3 playerPosition) const;
    // The chase point kept inside the zombie's zone.
    glm::vec3 BoundedChasePoint(glm::vec3 playerPosition) const;
    bool PlayerOutOfZone(glm::vec3 playerPosition) const;
    bool ReachedXZ(glm::vec3 point) const;
    void StopHandle(Engine::RoutineHandle& handle);
    Engine::Routine Wander();
    Engine::Routine Hunt();
    Engine::Routine HideQuestionLater();

    Engine::Ref<UnitMovement> movement;
    float pathUpdateFrequency = 1.0f;
    float idleSpeed = 2.0f;
    float huntingSpeed = 4.0f;
    Engine::Ref<Engine::GameObject> alertZone;
    float alertZoneHideDuration = 0.25f;
    Engine::Ease alertZoneHideEase = Engine::Ease::InCubic;
    Engine::Ref<Trigger> sightTrigger;
    float questionMarkDuration = 1.0f;
    float wanderRange = 3.0f;
    glm::vec2 randomDelay{1.0f, 5.0f};
    // A chaser stops this far from the player's centre: it bites from there and never shoves.
    float chaseDistance = 0.0f;
    // A chaser this close to the edge of its zone, with the player beyond it, gives up.
    float boundReachDistance = 1.0f;

    Engine::Ref<ZoneBounds> wanderingBounds;
    IPlayerUnit::Handle player;
    Engine::Ref<ZombieAnimationController> animationController;
    Engine::Ref<ZombieUI> zombieUI;
    BehaviourState state = BehaviourState::Idle;
    Engine::RoutineHandle huntingCoroutine;
    Engine::RoutineHandle wanderingCoroutine;
    // Hunt's opening turn toward the player; StopWandering is what cancels it.
    Engine::RoutineHandle currentTempCoroutine;

    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
    // Held only between the player's entry into sight and exit from it, or until Kill.
    Engine::Subscription grassSubscription;
};
