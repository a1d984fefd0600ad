#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "game/core/types/Zone.h"

#include <glm/glm.hpp>

#include <vector>

// A thrown net: holds the caught bodies in fixed places, becomes a body the hunter's rope drags,
// keeps facing away from the hunter and shrinks away when the player is back in the base.
class Net : public Engine::Component
{
public:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    int Capacity() const { return static_cast<int>(itemPositions.size()); }
    int ItemsAdded() const { return itemsAdded; }
    void TurnPhysics(bool on);
    bool PhysicsOn() const { return physicsOn; }
    // Parents a caught body into the net and slides it to the next free place.
    void AddItem(Engine::Transform* item);
    // Faces away from lookAt now and then every physics step; ends with the trip.
    void LookAtCoroutine(Engine::Transform* lookAtTransform);
    void OnPlayerZoneChanged(Zone zone);

    // Weight 0 is open, 100 closed round the catch (the mesh's one blend shape).
    float GetBlendShapeWeight() const { return shapeWeight; }
    void SetBlendShapeWeight(float weight);

    Engine::Rigidbody* Body() const { return rb.Get(); }
    Engine::GameObject* MeshRenderer() const { return meshRenderer.Get(); }
    Engine::Transform* ItemsHolder() const;

    static void Reflect(Engine::TypeBuilder<Net>& type)
    {
        type.Field("itemsHolder", &Net::itemsHolder)
            .Field("itemPositions", &Net::itemPositions)
            .Field("meshRenderer", &Net::meshRenderer)
            .Field("openShapeScale", &Net::openShapeScale)
            .Field("closedShapeScale", &Net::closedShapeScale)
            .Field("rb", &Net::rb)
            .Field("col", &Net::col)
            .Field("rotationLerp", &Net::rotationLerp)
            .Field("moveDuration", &Net::moveDuration)
            .Field("moveEase", &Net::moveEase)
            .Field("shrinkDuration", &Net::shrinkDuration)
            .Field("shrinkEase", &Net::shrinkEase);
    }

private:
    glm::quat AwayRotation() const;
    void KeepHolderScale();

    Engine::Ref<Engine::GameObject> itemsHolder;
    std::vector<Engine::Ref<Engine::GameObject>> itemPositions;
    Engine::Ref<Engine::GameObject> meshRenderer;
    // The mesh's scale when open and when closed; the blend weight moves between them.
    glm::vec3 openShapeScale{1.3f, 0.25f, 1.3f};
    glm::vec3 closedShapeScale{0.8f, 0.9f, 0.8f};
    Engine::Ref<Engine::Rigidbody> rb;
    Engine::Ref<Engine::Collider> col;
    float rotationLerp = 0.2f;
    float moveDuration = 0.5f;
    Engine::Ease moveEase = Engine::Ease::OutCubic;
    float shrinkDuration = 0.5f;
    Engine::Ease shrinkEase = Engine::Ease::InCubic;

    int itemsAdded = 0;
    float shapeWeight = 0.0f;
    bool physicsOn = true;
    bool facing = false;
    bool leaving = false;
    Engine::Ref<Engine::GameObject> lookAt;
    Engine::Subscription zoneSubscription;
};
