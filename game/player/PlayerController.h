#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/types/Zone.h"

class PlayerAnimationController;
class SceneController;
class PlayerHealthController;
class PlayerMovementController;
class PlayerUI;
class StealthController;

// The root of the character: it starts its sub-controllers in order, tells which zone the
// character is in from the zone borders it crosses, and wires bites, death and revival.
class PlayerController : public Engine::Component
{
public:
    Engine::Event<> OnHandsNotEmpty;
    Engine::Event<> OnHandsEmpty;
    Engine::Event<Zone> OnZoneChanged;

    void Start() override;
    void Init(SceneController* sceneController = nullptr);
    void OnDestroy() override;
    // The damage effects play even when the bite is ignored (invulnerable or dead).
    void TakeDamage(int dmg);
    void CheckHands();
    // Recoil of a shot fired along direction.
    void OnShot(glm::vec3 direction);

    Zone CurrentZone() const { return currentZone; }
    bool IsEmptyHands() const { return isEmptyHands; }
    bool IsInitialized() const { return initialized; }
    PlayerMovementController* MovementController() const;
    PlayerHealthController* HealthController() const;
    PlayerAnimationController* AnimationController() const;
    ::StealthController* StealthController() const;
    ::PlayerUI* PlayerUI() const;

    static void Reflect(Engine::TypeBuilder<PlayerController>& type);

private:
    void OnZoneTriggerEnter(Engine::Collider& other);
    void OnHuntZone();
    void OnCafeZone();
    void OnDeath();
    void OnSpawn();
    void Unsubscribe();

    Engine::Ref<PlayerMovementController> movementController;
    Engine::Ref<PlayerHealthController> healthController;
    Engine::Ref<PlayerAnimationController> animationController;
    Engine::Ref<::StealthController> stealthController;
    Engine::Ref<::PlayerUI> playerUI;
    Engine::Ref<Trigger> zoneSwitchTrigger;
    Engine::Ref<Engine::Rigidbody> mainRB;
    float recoilForce = 50.0f;

    bool isEmptyHands = false;
    bool initialized = false;
    Zone currentZone = Zone::Cafe;
    Engine::SubscriptionId deathSubscription = 0;
    Engine::SubscriptionId spawnSubscription = 0;
    Engine::SubscriptionId zoneSubscription = 0;
};
