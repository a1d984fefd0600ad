#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

// Gives the kit model's main bones rag-doll bodies (box colliders, masses, joints to the parent
// bone) when the zombie wakes, and hands them to the zombie and its animation controller.
// The bodies start animated: kinematic, with trigger colliders, and switched off (an animated body
// needs no physics) until the rag doll turns physical.
class ZombieBody : public Engine::Component
{
public:
    void Awake() override;

    const std::vector<Engine::Ref<Engine::Rigidbody>>& Bodies() const { return bodies; }
    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return colliders; }

    static void Reflect(Engine::TypeBuilder<ZombieBody>& type)
    {
        type.Field("mass", &ZombieBody::mass)
            .Field("ragdollLayer", &ZombieBody::ragdollLayer)
            .Field("boneDrag", &ZombieBody::boneDrag)
            .Field("boneAngularDrag", &ZombieBody::boneAngularDrag)
            .Field("jointLimits", &ZombieBody::jointLimits);
    }

private:
    float mass = 10.0f;  // whole body; shared out over the bones
    // By its project name, like every other layer in the files.
    std::string ragdollLayer = "Ragdoll";
    float boneDrag = 0.1f;
    float boneAngularDrag = 0.5f;
    // Twist, first and second swing, in degrees.
    glm::vec3 jointLimits{20.0f, 50.0f, 50.0f};
    std::vector<Engine::Ref<Engine::Rigidbody>> bodies;
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    bool built = false;
};
