#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/types/Zone.h"
#include "game/core/units/IPlayerUnit.h"
#include "game/player/ItemStack.h"
#include "game/player/PlayerAnimationController.h"
#include "game/services/Taptic.h"

#include <vector>

class HunterController;
class PlayerHealthController;
class PlayerMovementController;
class PlayerUI;
class Product;
class StealthController;
class Zombie;
class ZombieManager;

// The root of the character: it starts its sub-controllers in order, tells which zone the
// character is in from the zone borders it crosses, carries the caught zombies and the products
// on its back, and wires bites, shots, death and revival.
class PlayerController : public Engine::Component, public IPlayerUnit
{
public:
    // The two hand events are raised by CheckHands on a change of state, and OnZoneChanged when a
    // border is crossed, not when death brings the character back to the cafe.
    Engine::Event<> OnHandsNotEmpty;
    Engine::Event<> OnHandsEmpty;
    Engine::Event<Zone> OnZoneChanged;

    void Start() override;
    // The zombies go to the character's hunter, which aims at them.
    void Init(::ZombieManager* zombies = nullptr);
    void OnDestroy() override;
    // The damage effects play even when the bite is ignored (invulnerable or dead).
    void TakeDamage(int dmg) override;
    void CheckHands();
    // Recoil of a shot fired along direction.
    void OnShot(glm::vec3 direction);

    // Call it after the item has been added: the hold pose is turned on only when the stack
    // already counts at least one.
    template <class T>
    void OnPickUpItem(ItemStack<T>& stack)
    {
        Taptic::Light();
        if (stack.Count() > 0)
            if (PlayerAnimationController* animation = animationController.Get())
                animation->TurnHoldItem(true);
    }
    // Call it after the item has been removed: the pose ends only with the last item, so dropping
    // one of three keeps it.
    template <class T>
    void OnDropItem(ItemStack<T>& stack)
    {
        Taptic::Light();
        if (stack.IsEmpty())
            if (PlayerAnimationController* animation = animationController.Get())
                animation->TurnHoldItem(false);
    }

    // IPlayerUnit
    Engine::Component& UnitComponent() override { return *this; }
    bool IsHiddenInGrass() const override;
    Engine::Event<bool>* GrassEvent() override;
    Engine::Event<Zone>& ZoneChangedEvent() override { return OnZoneChanged; }

    Zone CurrentZone() const { return currentZone; }
    bool IsEmptyHands() const { return isEmptyHands; }
    bool IsInitialized() const { return initialized; }
    ItemStack<Zombie>& ZombieStack() { return zombieStack; }
    ItemStack<Product>& ProductStack() { return productStack; }
    PlayerMovementController* MovementController() const;
    PlayerHealthController* HealthController() const;
    PlayerAnimationController* AnimationController() const;
    ::HunterController* HunterController() const;
    ::StealthController* StealthController() const;
    ::PlayerUI* PlayerUI() const;

    static void Reflect(Engine::TypeBuilder<PlayerController>& type);

private:
    void OnZoneTriggerEnter(Engine::Collider& other);
    void OnHuntZone();
    void OnCafeZone();
    void OnDeath();
    void OnSpawn();
    static Engine::Routine DestroyLater(std::vector<Engine::Ref<Zombie>> zombies, float delay);

    Engine::Ref<PlayerMovementController> movementController;
    Engine::Ref<PlayerHealthController> healthController;
    Engine::Ref<::HunterController> hunterController;
    Engine::Ref<PlayerAnimationController> animationController;
    Engine::Ref<::StealthController> stealthController;
    Engine::Ref<::PlayerUI> playerUI;
    Engine::Ref<Trigger> zoneSwitchTrigger;
    // Recoil
    Engine::Ref<Engine::Rigidbody> mainRB;
    float recoilForce = 50.0f;
    // Stacks
    ItemStack<Zombie> zombieStack;
    ItemStack<Product> productStack;

    // False until the first CheckHands, which makes that call report empty hands as a change.
    bool isEmptyHands = false;
    bool initialized = false;
    Zone currentZone = Zone::Cafe;
    // Shared by OnCafeZone and OnDeath; empty between calls, so no raw pointer is kept across
    // frames.
    std::vector<Zombie*> dropped;
    // Keeps the event handlers connected; cleared in OnDestroy.
    std::vector<Engine::Subscription> subscriptions;
};
