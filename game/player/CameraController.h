#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/types/Zone.h"
#include "game/player/PlayerController.h"

#include <glm/glm.hpp>

// The level camera: its object chases the current target point with a critically damped follow,
// and its holder child slides and turns into the offset of the current point of view (base, hunt
// zone or weapon shop).
class CameraController : public ImprovedBehaviour
{
public:
    void Start() override;
    // Follows the level's character, or the camera's own one when the level has none.
    void InitForLevel(PlayerController* levelPlayer);
    void Init(PlayerController* player);
    void OnDestroy() override;
    void FixedUpdate() override;
    // Where the camera heads now: the target's position, or in the base its rest point moved by
    // the target's overshoot of the rest box.
    glm::vec3 FollowPoint() const;

    void OnPlayerZoneChanged(Zone zone);
    void OnWeaponShop();
    void ChangePOV(Engine::GameObject* newPOV);
    void ChangePOV(Engine::GameObject* newPOV, Engine::GameObject* newTarget);

    Engine::GameObject* CurrentCameraTarget() const { return currentCameraTarget.Get(); }

    static void Reflect(Engine::TypeBuilder<CameraController>& type)
    {
        type.Field("player", &CameraController::player)
            .Field("cameraHolder", &CameraController::cameraHolder)
            .Field("huntPOV", &CameraController::huntPOV)
            .Field("huntPOVTarget", &CameraController::huntPOVTarget)
            .Field("cafePOV", &CameraController::cafePOV)
            .Field("cafePOVTarget", &CameraController::cafePOVTarget)
            .Field("shopPOV", &CameraController::shopPOV)
            .Field("shopPOVTarget", &CameraController::shopPOVTarget)
            .Field("smoothTime", &CameraController::smoothTime)
            .Field("changePOVDuration", &CameraController::changePOVDuration)
            .Field("changePOVEase", &CameraController::changePOVEase)
            .Field("cafeRestMin", &CameraController::cafeRestMin)
            .Field("cafeRestMax", &CameraController::cafeRestMax);
    }

private:
    // The character whose zone changes move the view; until the level wiring hands it over it
    // comes from the scene.
    Engine::Ref<PlayerController> player;
    Engine::Ref<Engine::GameObject> cameraHolder;
    Engine::Ref<Engine::GameObject> huntPOV;
    Engine::Ref<Engine::GameObject> huntPOVTarget;
    Engine::Ref<Engine::GameObject> cafePOV;
    Engine::Ref<Engine::GameObject> cafePOVTarget;
    Engine::Ref<Engine::GameObject> shopPOV;
    Engine::Ref<Engine::GameObject> shopPOVTarget;
    float smoothTime = 0.3f;
    float changePOVDuration = 1.0f;
    Engine::Ease changePOVEase = Engine::Ease::InOutCubic;
    // In the base the camera rests at this box's centre while the target is inside it, so the
    // framed base stays still on screen while the character works it, and follows by as much as
    // the target is beyond it, so a character walking off the base stays in view. A box with min
    // above max leaves the follow free.
    glm::vec3 cafeRestMin{0.0f};
    glm::vec3 cafeRestMax{-1.0f};
    glm::vec3 velocity{0.0f};
    Engine::Ref<Engine::GameObject> currentCameraTarget;
    Engine::Ref<Engine::GameObject> currentPOV;
    Engine::Ref<PlayerController> subscribedTo;
    Engine::Subscription zoneSubscription;
    Engine::Subscription respawnSubscription;
};
