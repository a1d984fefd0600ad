#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace Engine
{
    class GameObject;
    template <class T>
    class TypeBuilder;

    // Springy bones (tails, antennae, hair): the chain runs from this object down its first
    // children. Each bone swings towards its rest pose, lags behind motion and sags with gravity.
    class JiggleChain : public Component
    {
    public:
        static void Reflect(TypeBuilder<JiggleChain>& type);

        float Stiffness = 60.0f;  // pull towards rest, per second squared
        float Damping = 0.15f;    // 0 keeps all velocity, 1 none
        glm::vec3 Gravity{0.0f};
        int MaxBones = 16;

        // Re-reads the chain and its rest pose from the bones as they stand now.
        void Rebuild();
        size_t BoneCount() const { return bones.size(); }
        void Simulate(float deltaTime);

        void OnEnable() override;
        void LateUpdate() override;

    private:
        struct Bone
        {
            Ref<GameObject> Object;
            glm::vec3 RestPosition{0.0f};
            glm::quat RestRotation{1.0f, 0.0f, 0.0f, 0.0f};
            glm::vec3 Particle{0.0f};
            glm::vec3 Previous{0.0f};
            float Length = 0.0f;  // to the parent bone in the chain
        };
        std::vector<Bone> bones;
    };
}
