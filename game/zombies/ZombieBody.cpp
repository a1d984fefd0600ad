/*
 * Builds a rag doll on the bones of a character model when the object wakes. Awake makes sure the
 * model exists, then walks a table of parts, giving each bone found a box, a body and, where it
 * has a parent, a joint. The pieces are added while lifecycle calls are suspended and woken
 * together afterwards. Last, the lists go to the animation controller and the hip and rope anchors
 * to the zombie, if those components are present.
 */
#include "game/zombies/ZombieBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/render/CharacterKit.h"
#include "engine/scene/ProjectSettings.h"
#include "game/visuals/CharacterModel.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieAnimationController.h"

namespace
{
    // One row per simulated bone. A parent's row must come before its children's, because the
    // joint needs the parent's body to exist already.
    struct BonePart
    {
        const char* Bone;
        const char* Parent;  // joint partner; none for the hips
        glm::vec3 Center;    // in model units (1.8 m tall, bulk 1): x and z scale with bulk
        glm::vec3 Size;
        // Fraction of the whole mass. The shares add up to 1, so with a mass of 10 the hips weigh
        // 2.5 and the head 1; a new row means sharing out again.
        float MassShare;
        bool RopeAnchor;
    };

    // Seven bodies: enough to flop convincingly; forearms, hands, shins and feet ride along.
    const BonePart parts[] = {
        {"Hips", nullptr, {0, 0.02f, 0}, {0.42f, 0.22f, 0.26f}, 0.25f, true},
        {"Spine", "Hips", {0, 0.3f, 0}, {0.5f, 0.56f, 0.3f}, 0.25f, true},
        {"Head", "Spine", {0, 0.17f, 0}, {0.34f, 0.34f, 0.34f}, 0.1f, true},
        {"LeftArm", "Spine", {0, -0.3f, 0}, {0.14f, 0.6f, 0.14f}, 0.07f, true},
        {"RightArm", "Spine", {0, -0.3f, 0}, {0.14f, 0.6f, 0.14f}, 0.07f, true},
        {"LeftLeg", "Hips", {0, -0.42f, 0}, {0.17f, 0.85f, 0.18f}, 0.13f, true},
        {"RightLeg", "Hips", {0, -0.42f, 0}, {0.17f, 0.85f, 0.18f}, 0.13f, true},
    };
}

// Without a model or bones it returns before built is set, so a later call can still do the work;
// once built, further calls add nothing twice.
void ZombieBody::Awake()
{
    if (built)
        return;
    auto* model = GetGameObject().GetComponent<CharacterModel>();
    if (model == nullptr)
        return;
    model->Awake();  // builds the bones if it has not woken yet
    Engine::GameObject* root = model->Model();
    if (root == nullptr)
        return;
    built = true;
    // The table is drawn up for a height of 1.8, so a model of 2.7 gives a scale of 1.5. The lower
    // bound of 0.1 keeps boxes from collapsing to nothing.
    const float s = std::max(model->Height(), 0.1f) / 1.8f;
    const float b = std::max(model->Bulk(), 0.1f);
    int layer = 0;
    auto* project = GetWorld().GetService<Engine::ProjectSettings>();
    // An unknown layer name is not fatal: the bones go to layer 0 and a warning says so.
    if (auto index = project != nullptr ? project->LayerIndex(ragdollLayer) : std::nullopt)
        layer = *index;
    else
        Engine::Log::Warning("ZombieBody on '" + GetGameObject().Name() + "': the project has no layer named '" + ragdollLayer +
                                 "'; using Default",
                             &GetGameObject());
    std::vector<Engine::Ref<Engine::Rigidbody>> anchors;
    std::vector<Engine::GameObject*> boneObjects;
    Engine::Rigidbody* hip = nullptr;
    {
        // Built switched off: an animated body needs no physics, and adding each piece live would
        // make the physics world rebuild the bone's body once per piece.
        Engine::World::LifecycleSuspension quiet(GetWorld());
        for (const BonePart& part : parts)
        {
            Engine::Transform* bone = Engine::CharacterKit::FindBone(*root, part.Bone);
            // A skeleton lacking this bone just gets fewer bodies; children of the missing part
            // are built without a joint.
            if (bone == nullptr)
                continue;
            Engine::GameObject& object = bone->GetGameObject();
            object.SetLayer(layer);
            auto* box = object.AddComponent<Engine::BoxCollider>();
            // Bulk widens x and z but not height. At scale 1.5 and bulk 2 the hips' box is 1.26
            // wide, 0.33 high and 0.78 deep.
            box->SetSize(glm::vec3(part.Size.x * b, part.Size.y, part.Size.z * b) * s);
            box->SetCenter(part.Center * s);
            // These settings match what TurnRagDoll(false) leaves behind: trigger, kinematic and
            // disabled.
            box->SetIsTrigger(true);
            box->SetEnabled(false);
            auto* body = object.AddComponent<Engine::Rigidbody>();
            body->SetMass(mass * part.MassShare);
            body->SetIsKinematic(true);
            body->SetDrag(boneDrag);
            body->SetAngularDrag(boneAngularDrag);
            body->SetEnabled(false);
            if (part.Parent != nullptr)
            {
                Engine::Transform* parent = Engine::CharacterKit::FindBone(*root, part.Parent);
                auto* parentBody = parent != nullptr ? parent->GetGameObject().GetComponent<Engine::Rigidbody>() : nullptr;
                if (parentBody != nullptr)
                {
                    auto* joint = object.AddComponent<Engine::CharacterJoint>();
                    joint->SetLimits(jointLimits.x, jointLimits.y, jointLimits.z);
                    joint->SetConnectedBody(parentBody);
                }
            }
            else
                hip = body;
            // Both lists grow together, so index i names the body and collider of the same bone,
            // as TurnRagDoll expects.
            bodies.emplace_back(body);
            colliders.emplace_back(box);
            if (part.RopeAnchor)
                anchors.emplace_back(body);
            boneObjects.push_back(&object);
        }
    }
    // Done only after the suspension has ended, when each bone has its complete set of components.
    for (Engine::GameObject* object : boneObjects)
        GetWorld().Awaken(*object);
    // Bodies already listed in the scene take precedence over the ones built here.
    if (auto* animation = GetGameObject().GetComponent<ZombieAnimationController>();
        animation != nullptr && animation->RagdollRBs().empty())
        animation->SetRagDoll(bodies, colliders);
    if (auto* zombie = GetGameObject().GetComponent<Zombie>())
        zombie->SetBody(hip, anchors);
}
