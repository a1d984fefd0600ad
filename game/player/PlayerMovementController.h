#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/AssetField.h"
#include "engine/ui/Joystick.h"
#include "game/upgrades/UpgradableProperty.h"

#include <functional>
#include <memory>

class PlayerAnimationController;
class SaveLoadSystem;

// Steers the character's body with the joystick: it turns toward the stick and runs along its
// own facing, slower the more zombies it drags. Speed and strength come from their upgrades.
class PlayerMovementController : public Engine::Component
{
public:
    // carriedZombies reports how many zombies the character drags (none when empty).
    void Init(PlayerAnimationController* animation, std::function<int()> carriedZombies = {});
    void LoadData();
    void FixedUpdate() override;
    // A push (a shot's recoil) added to the velocity of the next physics step, which would
    // otherwise overwrite it with the stick's.
    void AddVelocityChange(glm::vec3 change) { pendingPush += change; }
    void LateUpdate() override;

    int ZombiesCarried() const { return carriedZombies ? carriedZombies() : 0; }
    // 1 when empty-handed, down to minSpeedPercent when dragging the most the character can.
    float PowerPercentage() const;
    float ForwardSpeed() const { return forwardSpeed; }
    float MaxZombiesCarried() const { return maxZombiesCarried; }
    bool CanMove() const { return canMove; }

    static void Reflect(Engine::TypeBuilder<PlayerMovementController>& type)
    {
        type.Field("rb", &PlayerMovementController::rb)
            .Field("minInput", &PlayerMovementController::minInput)
            .Field("turnEasing", &PlayerMovementController::turnEasing)
            .Field("minSpeedPercent", &PlayerMovementController::minSpeedPercent)
            .Field("speedUpgrades", &PlayerMovementController::speedUpgrades)
            .Field("strengthUpgrades", &PlayerMovementController::strengthUpgrades)
            .Field("joystick", &PlayerMovementController::joystick);
    }

private:
    Engine::Ref<Engine::Rigidbody> rb;
    float minInput = 0.1f;
    float turnEasing = 0.5f;
    float minSpeedPercent = 0.5f;
    std::shared_ptr<const UpgradableProperty> speedUpgrades;
    std::shared_ptr<const UpgradableProperty> strengthUpgrades;
    float forwardSpeed = 0.0f;
    float maxZombiesCarried = 0.0f;
    // The HUD's stick, found at Init; a scene may name another.
    Engine::Ref<Engine::Joystick> joystick;
    bool canMove = false;
    glm::vec3 pendingPush{0.0f};
    std::function<int()> carriedZombies;
    Engine::Ref<PlayerAnimationController> animationController;
    Engine::Subscription speedSubscription;
    Engine::Subscription strengthSubscription;
};
