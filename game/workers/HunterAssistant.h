#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"

#include <vector>

class Collector;
class HunterAssistantManager;
class HunterController;
class HunterUI;
class UnitAnimationController;
class UnitMovement;
class Zombie;
class ZombieManager;

// The AI hunter: walks to the nearest zombie it is strong enough to catch while its own hunter
// aims and fires, goes back to the collector when its harpoons are spent or nothing is left to
// catch, unloads there, reloads and sets out again.
class HunterAssistant : public ImprovedBehaviour
{
public:
    // Where the assistant hunts, handed over by its manager.
    struct Ground
    {
        ::Collector* collector = nullptr;
        ::ZombieManager* zombies = nullptr;
    };

    // Wires a worker that is not hired yet: it stands still.
    void PreInit(const Ground& ground, HunterAssistantManager* manager);
    // Wires a hired worker and sends it hunting.
    void Init(const Ground& ground);

    void StartHunt();
    void ReturnToBase();
    void OnHuntSuccess(Zombie& zombie);
    void OnTargetedZombieDied(Zombie& zombie);
    // At the collector's pad: reloads, sets out again and hands over the catch.
    void DropZombiesInto(std::vector<Zombie*>& out);
    std::vector<Zombie*> DropZombies();

    void LateUpdate() override;
    void OnDestroy() override;

    Engine::Collider* HunterCollider() const { return idCollider.Get(); }
    HunterController* Hunter() const { return hunter.Get(); }
    UnitMovement* Movement() const { return movement.Get(); }
    Zombie* PursuedZombie() const { return pursuedZombie.Get(); }
    bool IsPursuing() const;
    bool IsReturning() const { return returning; }
    bool IsWired() const { return wired; }
    float AimRange() const { return aimRange; }
    float DefaultStopDistance() const { return defaultStopDistance; }

    static void Reflect(Engine::TypeBuilder<HunterAssistant>& type);

private:
    void Wire(const Ground& ground);
    void StopPursuit();
    void SetStopDistance(float distance);
    Engine::Routine HuntCoroutine(Engine::Ref<Zombie> zombie);

    Engine::Ref<UnitMovement> movement;
    Engine::Ref<HunterController> hunter;
    float aimRange = 3.0f;
    Engine::Ref<HunterUI> hunterUI;
    Engine::Ref<Engine::Collider> idCollider;
    // Optional: the worker's walk animation.
    Engine::Ref<UnitAnimationController> animationController;

    float defaultStopDistance = 0.0f;
    Engine::Ref<Collector> collector;
    Engine::Ref<ZombieManager> zombieManager;
    Engine::RoutineHandle huntCoroutine;
    Engine::Ref<Zombie> pursuedZombie;
    bool returning = false;
    bool wired = false;
    Engine::Subscription killSubscription;
    Engine::Subscription pursuedDeathSubscription;
};
