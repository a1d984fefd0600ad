/*
 * Makes a chain of bones swing by giving each one a particle that moves by its own momentum,
 * gravity and a pull towards the rest pose. Rebuild walks down the first children and records the
 * rest pose and segment lengths; Simulate then moves the particles and afterwards turns the bones
 * to follow them. Only rotations are written back, and the root's position is taken from its
 * transform on each step.
 */
#include "engine/animation/JiggleChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Returns the rotation that turns one direction onto another; the lengths do not matter.
        // If either vector is almost zero there is no direction to use, and the result is no
        // rotation.
        glm::quat FromTo(const glm::vec3& from, const glm::vec3& to)
        {
            const float lengths = glm::length(from) * glm::length(to);
            if (lengths < 1e-8f)
                return glm::quat(1, 0, 0, 0);
            const glm::vec3 a = from / glm::length(from);
            const glm::vec3 b = to / glm::length(to);
            const float cosine = glm::dot(a, b);
            // For nearly opposite vectors both the cross product and 1 + cosine vanish, so the
            // formula below breaks down. A half turn about any perpendicular axis does the job; Y
            // replaces X when the vector lies along X.
            if (cosine < -0.9999f)
            {
                glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
                if (glm::length(axis) < 1e-4f)
                    axis = glm::cross(glm::vec3(0, 1, 0), a);
                return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
            }
            // Normalizing (1 + cosine, cross) gives the half-angle form without trigonometry. At
            // 90 degrees it is w = 1 with an axis of length 1, which scales to 0.707 and 0.707: a
            // 90 degree turn.
            return glm::normalize(glm::quat(1.0f + cosine, glm::cross(a, b)));
        }
    }

    void JiggleChain::Reflect(TypeBuilder<JiggleChain>& type)
    {
        type.Field("stiffness", &JiggleChain::Stiffness)
            .Field("damping", &JiggleChain::Damping)
            .Field("gravity", &JiggleChain::Gravity)
            .Field("maxBones", &JiggleChain::MaxBones);
    }

    void JiggleChain::OnEnable() { Rebuild(); }

    // Whatever pose the bones have now becomes the rest pose, and the particles start without
    // velocity. The root is always included, even if MaxBones is 0 or less.
    void JiggleChain::Rebuild()
    {
        bones.clear();
        Transform* at = &GetTransform();
        while (at != nullptr && static_cast<int>(bones.size()) < std::max(MaxBones, 1))
        {
            Bone bone;
            bone.Object = &at->GetGameObject();
            bone.RestPosition = at->LocalPosition();
            bone.RestRotation = at->LocalRotation();
            bone.Particle = bone.Previous = at->Position();
            bone.Length = bones.empty() ? 0.0f : glm::distance(bones.back().Particle, bone.Particle);
            bones.push_back(bone);
            at = at->ChildCount() > 0 ? at->GetChild(0) : nullptr;
        }
    }

    void JiggleChain::Simulate(float deltaTime)
    {
        // Written as a negated test so that a NaN time step is refused along with zero and
        // negative ones.
        if (bones.size() < 2 || !(deltaTime > 0.0f))
            return;
        for (const Bone& bone : bones)
            if (!bone.Object)
                return;  // a bone went away: wait for a Rebuild
        const float damping = std::clamp(Damping, 0.0f, 1.0f);
        // The share of the gap to rest closed in one step: a stiffness of 60 at 1/60 s gives about
        // 0.017. The cap at 1 keeps the pull itself from overshooting on long steps.
        const float spring = std::clamp(std::max(Stiffness, 0.0f) * deltaTime * deltaTime, 0.0f, 1.0f);

        // Where each bone would be in its rest pose, hanging off the root as it stands now.
        Transform& root = bones[0].Object->GetTransform();
        bones[0].Particle = bones[0].Previous = root.Position();
        const Transform* rootParent = root.Parent();
        // Starts from the stored rest rotation, not the root's current one, which the previous
        // step has already turned.
        glm::quat restRotation = (rootParent ? rootParent->Rotation() : glm::quat(1, 0, 0, 0)) * bones[0].RestRotation;
        glm::vec3 restPosition = bones[0].Particle;
        // Rest offsets are local: scale them as the root's parent is scaled.
        const glm::vec3 scale = rootParent ? rootParent->LossyScale() : glm::vec3(1.0f);
        for (size_t i = 1; i < bones.size(); ++i)
        {
            Bone& bone = bones[i];
            // The offset is in the parent's space, so the position must be advanced before this
            // bone's own rotation is added.
            restPosition += restRotation * (bone.RestPosition * scale);
            restRotation = restRotation * bone.RestRotation;
            const glm::vec3 velocity = (bone.Particle - bone.Previous) * (1.0f - damping);
            bone.Previous = bone.Particle;
            bone.Particle += velocity + Gravity * deltaTime * deltaTime + (restPosition - bone.Particle) * spring;
            // Bones do not stretch.
            const glm::vec3 offset = bone.Particle - bones[i - 1].Particle;
            const float distance = glm::length(offset);
            // Pulls the particle back to its length from its parent, which is already settled
            // because the loop runs from root to tip. With length 2 and distance 2.5 the offset
            // shrinks by 0.8.
            if (distance > 1e-6f)
                bone.Particle = bones[i - 1].Particle + offset * (bone.Length / distance);
        }

        // Turn each bone so its child points at the child's particle.
        for (size_t i = 0; i + 1 < bones.size(); ++i)
        {
            // Also runs root to tip: turning a bone moves those below it, so each position and
            // parent rotation is read after its ancestors are done. The last bone has no child to
            // aim at and is not turned.
            Transform& transform = bones[i].Object->GetTransform();
            const Transform* parent = transform.Parent();
            const glm::quat rest = (parent ? parent->Rotation() : glm::quat(1, 0, 0, 0)) * bones[i].RestRotation;
            const glm::vec3 restDirection = rest * bones[i + 1].RestPosition;
            const glm::vec3 wanted = bones[i + 1].Particle - transform.Position();
            transform.SetRotation(glm::normalize(FromTo(restDirection, wanted) * rest));
        }
    }

    void JiggleChain::LateUpdate() { Simulate(GetWorld().GetTime().DeltaTime()); }
}
