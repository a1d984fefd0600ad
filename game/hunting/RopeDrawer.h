#pragma once

#include "engine/animation/Rope.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class RopeController;

// One rope of the hunt: a verlet rope pinned to two moving transforms and drawn as a strand.
// Its ends are two attachment objects that ride on the anchors; they go when the rope goes.
class RopeDrawer : public Engine::Component
{
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Init(Engine::Transform* originAnchor, Engine::Transform* targetAnchor);
    // Done with the rope: back to the controller that made it when both ends are still there,
    // else gone.
    void Destroy();
    void SetOwner(RopeController* controller);
    // Both ends back on the rope where the template has them, nothing simulated or drawn: a rope
    // from the pool starts like a new one.
    void ResetForReuse();

    Engine::Rope* RopeActor() const { return ropeActor.Get(); }
    Engine::LineRenderer* Line() const { return line.Get(); }
    Engine::GameObject* OriginAttachment() const { return originAttachment.Get(); }
    Engine::GameObject* TargetAttachment() const { return targetAttachment.Get(); }
    bool IsSimulating() const { return simulating; }

    static void Reflect(Engine::TypeBuilder<RopeDrawer>& type)
    {
        type.Field("ropeActor", &RopeDrawer::ropeActor)
            .Field("line", &RopeDrawer::line)
            .Field("originAttachment", &RopeDrawer::originAttachment)
            .Field("targetAttachment", &RopeDrawer::targetAttachment)
            .Field("slack", &RopeDrawer::slack)
            .Field("minLength", &RopeDrawer::minLength);
    }

private:
    Engine::Ref<Engine::Rope> ropeActor;
    Engine::Ref<Engine::LineRenderer> line;
    Engine::Ref<Engine::GameObject> originAttachment;
    Engine::Ref<Engine::GameObject> targetAttachment;
    // Rope length over the distance between its ends: above 1 it sags, at 1 it is taut.
    float slack = 1.08f;
    float minLength = 0.2f;
    bool simulating = false;
    Engine::Ref<RopeController> owner;
    struct Home
    {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    Home originHome, targetHome;
};
